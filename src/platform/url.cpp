#include "platform/url.h"

#include <curl/curl.h>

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

}  // namespace platform
