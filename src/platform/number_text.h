#pragma once

#include <optional>
#include <string_view>

namespace platform {

// The finite number the whole text spells ("52.85", "-4", "+1e3"), read the same way whatever
// the locale; nothing for "", "12abc", "nan", "inf" or a number out of range.
std::optional<double> parseFiniteNumber(std::string_view text);

}  // namespace platform
