#pragma once

#include <optional>
#include <string>

namespace platform {

// The parts of an absolute http or https URL. Pure; any thread.
struct Url {
    std::string scheme;  // lower case
    std::string host;
    int port = 0;      // the explicit or the scheme's default port
    std::string path;  // with the query, "/" when the URL has none
};

// Parses `text`; nothing when it is not an absolute http(s) URL with a host.
std::optional<Url> parseHttpUrl(const std::string& text);

}  // namespace platform
