#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// Replaces `path` with `contents` so that a crash or a full disk leaves either the old file or
// the new one, never a part of either: the bytes go to a temporary file beside it, are flushed
// to disk, and the temporary file is renamed over the old one. Returns false with the reason in
// `error` when any step fails; the old file is then untouched.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view contents,
                         std::string* error = nullptr);

}  // namespace platform
