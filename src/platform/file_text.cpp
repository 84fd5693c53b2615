/*
 * Reads a whole file into a string under a size limit, checking kind and size before opening and
 * counting bytes while reading, so a file without a size, or one that grows, still stops at the
 * limit. Each failure returns nothing and puts a reason in `error`, which may be null.
 */
#include "platform/file_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace platform {

namespace {

constexpr std::uintmax_t kMegabyte = 1024 * 1024;

// Below 1 MiB in whole bytes ("512 bytes"), otherwise in MiB to one decimal: 84,095,181 bytes
// gives "80.2 MB".
std::string sizeText(std::uintmax_t bytes) {
    char text[48];
    if (bytes < kMegabyte) {
        std::snprintf(text, sizeof text, "%ju bytes", bytes);
    } else {
        std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / kMegabyte);
    }
    return text;
}

void setError(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
}

}  // namespace

std::optional<std::string> readFileText(const std::filesystem::path& file, std::uintmax_t largest,
                                        std::string* error) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    // A status that cannot be read also fails exists() and is reported as no such file.
    if (!std::filesystem::exists(status)) {
        setError(error, "there is no such file");
        return std::nullopt;
    }
    if (std::filesystem::is_directory(status)) {
        setError(error, "it is a folder");
        return std::nullopt;
    }
    // Only a regular file's size is checked here; a failed file_size skips the check and leaves
    // the limit to the reading loop.
    const auto size = std::filesystem::is_regular_file(status)
                          ? std::filesystem::file_size(file, ec)
                          : std::uintmax_t{0};
    if (!ec && size > largest) {
        setError(error,
                 "it is " + sizeText(size) + ", more than the " + sizeText(largest) + " allowed");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        setError(error, std::strerror(errno));
        return std::nullopt;
    }
    // A pipe or device has no size to check beforehand; it is cut off past the limit.
    std::string text;
    char buffer[1 << 16];
    // The last, partial chunk makes read fail but leaves its bytes in gcount, so it is still
    // appended; the loop ends when gcount is 0. A file of exactly `largest` bytes passes, one byte
    // more fails.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (text.size() > largest) {
            setError(error, "it is more than the " + sizeText(largest) + " allowed");
            return std::nullopt;
        }
    }
    // bad() tells a read error from plain end of file, which sets only eof and fail.
    if (in.bad()) {
        setError(error, std::strerror(errno));
        return std::nullopt;
    }
    return text;
}

}  // namespace platform
