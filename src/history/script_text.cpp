/*
 * Escapes text into a single-quoted script literal and cuts UTF-8 text after a given count of
 * characters. `scriptString` walks the bytes once. It replaces the three-byte encodings of the two
 * Unicode line separators first, then escapes quotes, backslash, line breaks, control bytes and
 * the HTML-sensitive bytes. Every other byte, including the rest of a multi-byte character, is
 * copied unchanged.
 */
#include "history/script_text.h"

#include <cstdio>

std::string scriptString(std::string_view text) {
    std::string result = "'";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // U+2028 and U+2029 end a line in older script engines.
        if (byte == 0xE2 && i + 2 < text.size() &&
            static_cast<unsigned char>(text[i + 1]) == 0x80 &&
            (static_cast<unsigned char>(text[i + 2]) == 0xA8 ||
             static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
            // Only a complete three-byte sequence is replaced; a truncated one at the very end
            // falls through and its bytes are copied as they are.
            result += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
            // This skips the two bytes just used; the loop's `++i` then moves past the third.
            i += 2;
            continue;
        }
        switch (byte) {
            case '\\':
                result += "\\\\";
                break;
            case '\'':
                result += "\\'";
                break;
            case '"':
                result += "\\\"";
                break;
            case '\n':
                result += "\\n";
                break;
            case '\r':
                result += "\\r";
                break;
            default:
                if (byte < 0x20 || byte == 0x7F || byte == '<' || byte == '>' || byte == '&') {
                    char escaped[8];
                    // The result is always four characters, two hex digits in upper case, e.g. a
                    // tab (0x09) becomes `\x09`; the 8-byte buffer holds them and the terminator.
                    std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
                    result += escaped;
                } else {
                    result += static_cast<char>(byte);
                }
        }
    }
    return result + "'";
}

std::string firstCharacters(std::string_view text, std::size_t characters) {
    std::size_t end = 0;
    std::size_t counted = 0;
    while (end < text.size() && counted < characters) {
        // Each step takes one lead byte plus every continuation byte after it. For "né!" with 2
        // characters, `end` goes to 1, then 2 and 3 (é is C3 A9), giving "né". Zero characters
        // gives "", and a count past the end gives the whole text.
        ++end;
        // Continuation bytes (10xxxxxx) belong to the character already counted.
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
        ++counted;
    }
    return std::string(text.substr(0, end));
}
