#include "platform/url.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

namespace platform {

namespace {

using UrlHandle = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;

std::optional<std::string> part(CURLU* handle, CURLUPart which, unsigned flags = 0) {
    char* value = nullptr;
    if (curl_url_get(handle, which, &value, flags) != CURLUE_OK || value == nullptr)
        return std::nullopt;
    std::string text(value);
    curl_free(value);
    return text;
}

}  // namespace

std::optional<Url> parseHttpUrl(const std::string& text) {
    UrlHandle handle(curl_url(), &curl_url_cleanup);
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    Url url;
    url.scheme = part(handle.get(), CURLUPART_SCHEME).value_or("");
    if (url.scheme != "http" && url.scheme != "https") return std::nullopt;
    url.host = part(handle.get(), CURLUPART_HOST).value_or("");
    if (url.host.empty()) return std::nullopt;
    url.port = std::stoi(part(handle.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT).value_or("0"));
    url.path = part(handle.get(), CURLUPART_PATH).value_or("/");
    if (auto query = part(handle.get(), CURLUPART_QUERY)) url.path += "?" + *query;
    return url;
}

bool isLoopbackHost(const std::string& host) {
    if (strcasecmp(host.c_str(), "localhost") == 0) return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    std::string bare = host;
    if (bare.size() > 2 && bare.front() == '[' && bare.back() == ']')
        bare = bare.substr(1, bare.size() - 2);
    in6_addr v6{};
    return inet_pton(AF_INET6, bare.c_str(), &v6) == 1 &&
           std::memcmp(&v6, &in6addr_loopback, sizeof v6) == 0;
}

bool mayCarryCredentials(const Url& url) {
    return url.scheme == "https" || (url.scheme == "http" && isLoopbackHost(url.host));
}

std::string percentEncode(const std::string& text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string encoded;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += kDigits[c >> 4];
            encoded += kDigits[c & 0x0f];
        }
    }
    return encoded;
}

std::string formEncode(const QueryItems& items) {
    std::string text;
    for (const auto& [name, value] : items) {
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
        const auto end = std::min(text.find('&', start), text.size());
        const std::string part = text.substr(start, end - start);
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
        if (key == name) return value;
    }
    return std::nullopt;
}

}  // namespace platform
