#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace platform {

// An append-only text log that never grows past a bound: when the next line would take the file
// past `maxBytes`, it becomes `NAME.1` (the older ones move up to `NAME.KEEP`, the oldest is
// dropped) and a new file starts. The log and its old files so hold at most (keep + 1) * maxBytes
// plus one line. A file that cannot be opened is reported by `write`, never stops the program.
// Not thread-safe: the system log serialises its callers.
class LogFile {
  public:
    static constexpr std::uintmax_t kDefaultMaxBytes = 1024 * 1024;
    static constexpr int kDefaultKeep = 2;

    explicit LogFile(std::filesystem::path path, std::uintmax_t maxBytes = kDefaultMaxBytes,
                     int keep = kDefaultKeep);

    // Appends `text` as it is, flushed so that a crash right after loses nothing. False when the
    // file cannot be written.
    bool write(std::string_view text);

    const std::filesystem::path& path() const { return path_; }

  private:
    void open();
    void rotate();
    std::filesystem::path oldFile(int number) const;

    std::filesystem::path path_;
    std::uintmax_t maxBytes_;
    int keep_;
    std::ofstream stream_;
    std::uintmax_t size_ = 0;
};

}  // namespace platform
