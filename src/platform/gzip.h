#pragma once

#include <optional>
#include <string>
#include <string_view>

// gzip framing of HTTP bodies, over zlib. Pure functions; any thread.
namespace platform::gzip {

std::string compress(std::string_view data);

// The inflated data; nothing when `data` is not a complete gzip stream or would inflate beyond
// `limit` bytes (a small reply must not be able to fill the memory).
std::optional<std::string> decompress(std::string_view data, std::size_t limit = 64u << 20);

}  // namespace platform::gzip
