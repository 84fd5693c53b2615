#include "formats/decimal_text.h"

#include <charconv>

namespace formats {

std::string decimalText(double value) {
    // Enough for the longest fixed form of a double: 309 integer digits and 17 significant ones.
    char buffer[400];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr;
    return std::string(buffer, end);
}

std::string roundedText(double value, int decimals) {
    char buffer[400];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals)
            .ptr;
    return std::string(buffer, end);
}

}  // namespace formats
