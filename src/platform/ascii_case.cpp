/*
 * Lowercases only ASCII letters.
 */
#include "platform/ascii_case.h"

#include <algorithm>

namespace platform {

std::string asciiLowercase(std::string text) {
    // Taking each byte as unsigned char keeps UTF-8 bytes above 127 out of the letter range, so
    // they pass through unchanged.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return text;
}

}  // namespace platform
