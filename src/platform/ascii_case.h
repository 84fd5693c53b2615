#pragma once

#include <string>

namespace platform {

// `text` with the ASCII letters A–Z made lower case; other bytes, UTF-8 included, are kept. For
// names of formats, hosts, headers and the like that compare without regard to case.
std::string asciiLowercase(std::string text);

}  // namespace platform
