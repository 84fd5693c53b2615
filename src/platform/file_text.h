#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The whole content of `file`, when it is a readable file of at most `largest` bytes. Otherwise
// nothing, and `error` says why ("there is no such file", "it is a folder", "it is 80.2 MB,
// more than the 64.0 MB allowed", the system's reason). Any thread.
std::optional<std::string> readFileText(const std::filesystem::path& file, std::uintmax_t largest,
                                        std::string* error);

}  // namespace platform
