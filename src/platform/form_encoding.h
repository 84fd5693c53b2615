#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

// The encoding of query strings and form bodies. Pure; any thread.
namespace platform {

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
