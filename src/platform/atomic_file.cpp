/*
 * Writes a file by writing a sibling ".tmp" file, syncing it, and renaming it over the target.
 * Each failure saves errno before cleanup calls can overwrite it, then removes the temporary file.
 * The final directory sync is done on a best-effort basis.
 */
#include "platform/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

bool fail(std::string* error, const std::string& what, int code) {
    if (error) *error = what + ": " + std::strerror(code);
    return false;
}

// A short write only advances the view, and an interrupted call is retried. Any other error
// returns false with errno still set for the caller.
bool writeAll(int fd, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

bool writeFileAtomically(const std::filesystem::path& path, std::string_view contents, std::string* error) {
    const std::filesystem::path temporary = path.string() + ".tmp";
    // O_TRUNC discards a temporary file left over from an earlier failed call. After the rename
    // the file keeps mode 0600, not the old file's mode.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return fail(error, "cannot create " + temporary.string(), errno);
    // The sync must come before the rename, or a crash could leave the new name pointing at data
    // that never reached the disk.
    if (!writeAll(fd, contents) || ::fsync(fd) != 0) {
        const int code = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        return fail(error, "cannot write " + temporary.string(), code);
    }
    // close can still report a delayed write error, so its result decides success too.
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(temporary.c_str());
        return fail(error, "cannot write " + temporary.string(), code);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int code = errno;
        ::unlink(temporary.c_str());
        return fail(error, "cannot replace " + path.string(), code);
    }
    // Make the rename itself durable.
    const std::filesystem::path directory = path.has_parent_path() ? path.parent_path() : ".";
    const int directoryFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A directory that cannot be opened or synced does not fail the call: the file has already
    // been replaced.
    if (directoryFd >= 0) {
        ::fsync(directoryFd);
        ::close(directoryFd);
    }
    return true;
}

}  // namespace platform
