/*
 * Converts between ordered name-value pairs and "name=value&…" text. Encoding escapes every byte
 * but letters, digits and "-._~", so a blank becomes "%20"; decoding also reads "+" as a blank.
 * `queryValue` looks up the first pair with a given name.
 */
#include "platform/form_encoding.h"

#include <algorithm>
#include <cctype>

namespace platform {

std::string percentEncode(const std::string& text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string encoded;
    for (const unsigned char c : text) {
        // Under the C locale isalnum accepts only ASCII letters and digits, so the UTF-8 bytes of
        // "é" (0xC3 0xA9) become "%C3%A9".
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            // High half then low half of the byte: '/' (0x2F) gives "%2F".
            encoded += kDigits[c >> 4];
            encoded += kDigits[c & 0x0f];
        }
    }
    return encoded;
}

std::string formEncode(const QueryItems& items) {
    std::string text;
    for (const auto& [name, value] : items) {
        // The separator goes only between items, so an empty list gives "" and one item has no
        // "&".
        if (!text.empty()) text += '&';
        text += percentEncode(name) + '=' + percentEncode(value);
    }
    return text;
}

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string percentDecode(const std::string& text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            decoded += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            decoded += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

}  // namespace

QueryItems parseQuery(const std::string& text) {
    QueryItems items;
    std::size_t start = 0;
    while (start <= text.size()) {
        // For the last part find gives npos, which min turns into the text's end; start then
        // passes the end and the loop stops.
        const auto end = std::min(text.find('&', start), text.size());
        const std::string part = text.substr(start, end - start);
        // Empty parts from "&&" or a trailing "&" are dropped; only the first "=" splits, so
        // "a=1&&x=b=c&n" gives ("a","1"), ("x","b=c") and ("n","").
        if (!part.empty()) {
            const auto equals = part.find('=');
            items.emplace_back(percentDecode(part.substr(0, equals)),
                               equals == std::string::npos
                                   ? std::string()
                                   : percentDecode(part.substr(equals + 1)));
        }
        start = end + 1;
    }
    return items;
}

std::optional<std::string> queryValue(const QueryItems& items, const std::string& name) {
    for (const auto& [key, value] : items) {
        // Searches in order, so a repeated name yields its first value.
        if (key == name) return value;
    }
    return std::nullopt;
}

}  // namespace platform
