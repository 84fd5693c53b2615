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

// "localhost", an IPv4 address in 127.0.0.0/8 or the IPv6 address ::1 (bracketed or not).
bool isLoopbackHost(const std::string& host);
// Whether a password may travel to `url`: over HTTPS (whose certificates the HTTP client always
// checks), or over plain HTTP to this machine only, which no one else can listen in on.
bool mayCarryCredentials(const Url& url);

}  // namespace platform
