/*
 * Splits an absolute http or https address into scheme, host, port and path-with-query through
 * libcurl's URL parser, and recognises loopback hosts with the socket address parsers;
 * mayCarryCredentials joins the two checks.
 */
#include "platform/url.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <strings.h>

#include <cstring>
#include <memory>

namespace platform {

namespace {

using UrlHandle = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;

std::optional<std::string> part(CURLU* handle, CURLUPart which, unsigned flags = 0) {
    char* value = nullptr;
    // A curl error or an absent part both give nothing; the string curl allocated is copied and
    // then released with curl_free.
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
    // Strips the brackets of a URL-style IPv6 host, so "[::1]" is parsed as "::1".
    if (bare.size() > 2 && bare.front() == '[' && bare.back() == ']')
        bare = bare.substr(1, bare.size() - 2);
    in6_addr v6{};
    return inet_pton(AF_INET6, bare.c_str(), &v6) == 1 &&
           std::memcmp(&v6, &in6addr_loopback, sizeof v6) == 0;
}

bool mayCarryCredentials(const Url& url) {
    return url.scheme == "https" || (url.scheme == "http" && isLoopbackHost(url.host));
}

}  // namespace platform
