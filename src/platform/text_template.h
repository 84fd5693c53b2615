#pragma once

#include <string>
#include <string_view>

namespace platform {

// The text with its first "%@" placeholder replaced by `value`; unchanged when it has none.
inline std::string fillTemplate(std::string_view text, std::string_view value) {
    const auto at = text.find("%@");
    if (at == std::string_view::npos) return std::string(text);
    std::string filled(text.substr(0, at));
    filled.append(value);
    filled.append(text.substr(at + 2));
    return filled;
}

}  // namespace platform
