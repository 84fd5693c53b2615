#pragma once

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "run_quenta.h"
#include "test_paths.h"

namespace cli_test {

// The real `quenta` program in a process of its own, its output read through pipes: for what
// only a separate process shows (another user's rights, a kill without warning).
class QuentaProcess {
  public:
    // Starts `quenta words…`, as the user `uid` when one is given (the test must run as root
    // then).
    explicit QuentaProcess(const std::vector<std::string>& words,
                           std::optional<uid_t> uid = std::nullopt) {
        int out[2];
        int err[2];
        if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            dup2(err[1], STDERR_FILENO);
            if (uid && (setgroups(0, nullptr) != 0 || setgid(*uid) != 0 || setuid(*uid) != 0))
                _exit(126);
            const std::string binary = std::string(QUENTA_BINARY_DIR) + "/quenta";
            std::vector<char*> argv{const_cast<char*>(binary.c_str())};
            for (const auto& word : words) argv.push_back(const_cast<char*>(word.c_str()));
            argv.push_back(nullptr);
            execv(binary.c_str(), argv.data());
            _exit(127);
        }
        close(out[1]);
        close(err[1]);
        out_ = out[0];
        err_ = err[0];
    }
    ~QuentaProcess() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
        if (err_ >= 0) close(err_);
    }
    QuentaProcess(const QuentaProcess&) = delete;
    QuentaProcess& operator=(const QuentaProcess&) = delete;

    bool started() const { return pid_ > 0; }

    // Reads what the program writes until `enough` holds for the standard output read so far,
    // or the program closes it. Returns whether `enough` held.
    template <class Enough>
    bool readUntil(Enough enough) {
        while (!enough(outText_)) {
            if (!readSome()) return false;
        }
        return true;
    }

    // Kills the program at once, as a power cut or the out-of-memory killer would, and gives
    // what it wrote until then.
    Outcome killNow() {
        kill(pid_, SIGKILL);
        return finish();
    }

    // Asks the program to stop, as Ctrl-C or a service manager would, and gives what it wrote.
    Outcome terminate() {
        kill(pid_, SIGTERM);
        return finish();
    }

    // Waits for the program to end and gives its status (-1 when a signal ended it) and all it
    // wrote.
    Outcome finish() {
        while (readSome()) {
        }
        int status = 0;
        waitpid(pid_, &status, 0);
        exited_ = true;
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, outText_, errText_};
    }

  private:
    // Reads what is there from either pipe; false once both are closed.
    bool readSome() {
        pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
        if (fds[0].fd < 0 && fds[1].fd < 0) return false;
        if (poll(fds, 2, -1) < 0) return false;
        for (int index = 0; index < 2; ++index) {
            if (fds[index].fd < 0 || fds[index].revents == 0) continue;
            char buffer[4096];
            const ssize_t got = read(fds[index].fd, buffer, sizeof buffer);
            int& fd = index == 0 ? out_ : err_;
            if (got <= 0) {
                close(fd);
                fd = -1;
                continue;
            }
            (index == 0 ? outText_ : errText_).append(buffer, static_cast<std::size_t>(got));
        }
        return true;
    }

    pid_t pid_ = -1;
    bool exited_ = false;
    int out_ = -1;
    int err_ = -1;
    std::string outText_;
    std::string errText_;
};

}  // namespace cli_test
