#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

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

using QueryItems = std::vector<std::pair<std::string, std::string>>;

// RFC 3986 percent-encoding: every byte but the unreserved characters becomes "%XX" (upper
// case), as OAuth signatures and form bodies need it.
std::string percentEncode(const std::string& text);
// "name=value&…" of the items, each side percent-encoded, in the order given.
std::string formEncode(const QueryItems& items);
// The items of a query or form body ("+" is a blank); a malformed escape stays as it is.
QueryItems parseQuery(const std::string& text);
// The value of the first item named `name`.
std::optional<std::string> queryValue(const QueryItems& items, const std::string& name);

}  // namespace platform
