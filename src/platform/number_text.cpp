/*
 * Parses a whole string as a finite double with std::from_chars, which does not depend on the
 * locale.
 */
#include "platform/number_text.h"

#include <charconv>
#include <cmath>

namespace platform {

std::optional<double> parseFiniteNumber(std::string_view text) {
    // from_chars refuses a leading '+', so one is stripped first, and "+-5" is then refused rather
    // than read as -5.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-')) return std::nullopt;
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace platform
