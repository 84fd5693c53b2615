/*
 * Keeps an append-only log under a size bound. Each write compares the counted size with the bound
 * and rotates first when the bound would be passed. Rotation shifts the numbered old files up and
 * reopens a fresh file. The size is read from disk only on open, then grows by each written line.
 */
#include "platform/log_file.h"

#include <system_error>

namespace platform {

LogFile::LogFile(std::filesystem::path path, std::uintmax_t maxBytes, int keep)
    : path_(std::move(path)), maxBytes_(maxBytes), keep_(keep) {
    open();
}

void LogFile::open() {
    stream_.open(path_, std::ios::app | std::ios::binary);
    std::error_code error;
    const auto size = std::filesystem::file_size(path_, error);
    // A file that is missing or cannot be measured counts as empty.
    size_ = error ? 0 : size;
}

std::filesystem::path LogFile::oldFile(int number) const {
    return path_.string() + "." + std::to_string(number);
}

void LogFile::rotate() {
    stream_.close();
    std::error_code ignored;
    std::filesystem::remove(oldFile(keep_), ignored);
    for (int number = keep_ - 1; number >= 1; --number) {
        std::filesystem::rename(oldFile(number), oldFile(number + 1), ignored);
    }
    if (keep_ > 0) {
        std::filesystem::rename(path_, oldFile(1), ignored);
    } else {
        std::filesystem::remove(path_, ignored);
    }
    open();
}

bool LogFile::write(std::string_view text) {
    // A line longer than the bound still goes in whole, into a file of its own.
    if (size_ > 0 && size_ + text.size() > maxBytes_) rotate();
    if (!stream_.is_open()) return false;
    stream_.write(text.data(), static_cast<std::streamsize>(text.size()));
    stream_.flush();
    size_ += text.size();
    return stream_.good();
}

}  // namespace platform
