#include "platform/browser_opener.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace platform {

namespace {

bool isSet(const char* value) {
    return value != nullptr && *value != '\0';
}

}  // namespace

std::optional<std::filesystem::path> desktopBrowserOpener(const char* display,
                                                          const char* waylandDisplay,
                                                          const char* searchPath) {
    if (!isSet(display) && !isSet(waylandDisplay)) return std::nullopt;
    if (!isSet(searchPath)) return std::nullopt;
    std::istringstream directories(searchPath);
    for (std::string directory; std::getline(directories, directory, ':');) {
        // An empty entry means the working directory; a browser opener is never taken from there.
        if (directory.empty()) continue;
        const auto candidate = std::filesystem::path(directory) / "xdg-open";
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> desktopBrowserOpener() {
    return desktopBrowserOpener(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                                std::getenv("PATH"));
}

bool openInBrowser(const std::filesystem::path& opener, const std::string& url) {
    // Everything the child needs is made before fork: between fork and exec only calls that are
    // safe in a copy of a threaded process.
    const std::string program = opener.string();
    char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(url.c_str()),
                          nullptr};
    // The pipe closes by itself when exec succeeds; a failed exec writes its error into it.
    int execFailure[2];
    if (pipe2(execFailure, O_CLOEXEC) != 0) return false;
    const pid_t child = fork();
    if (child < 0) {
        close(execFailure[0]);
        close(execFailure[1]);
        return false;
    }
    if (child == 0) {
        // The opener may live as long as the browser; a grandchild in a session of its own is
        // taken over by init, so Quenta neither waits for it nor leaves it a zombie.
        close(execFailure[0]);
        setsid();
        const pid_t grandchild = fork();
        if (grandchild != 0) _exit(grandchild < 0 ? 1 : 0);
        const int nothing = open("/dev/null", O_RDWR);
        if (nothing >= 0) {
            dup2(nothing, STDIN_FILENO);
            dup2(nothing, STDOUT_FILENO);
            dup2(nothing, STDERR_FILENO);
        }
        execv(program.c_str(), argv);
        const int error = errno;
        [[maybe_unused]] const auto written = write(execFailure[1], &error, sizeof error);
        _exit(127);
    }
    close(execFailure[1]);
    int status = 0;
    waitpid(child, &status, 0);
    int error = 0;
    ssize_t got = 0;
    do {
        got = read(execFailure[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    close(execFailure[0]);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == 0;
}

}  // namespace platform
