/*
 * Runs a body on its own thread and lets another thread end it promptly through a self-pipe: stop
 * sets a flag and writes a byte into the pipe, and each wait polls the pipe's read end beside the
 * caller's descriptor, so a stop cuts any wait short.
 */
#include "platform/worker_thread.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>

namespace platform {

WorkerThread::WorkerThread() {
    int fds[2];
    // If the pipe cannot be made, both ends stay -1; poll then skips the wake entry and waits rely
    // on the flag and their timeout.
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        wakeRead_ = fds[0];
        wakeWrite_ = fds[1];
    }
}

WorkerThread::~WorkerThread() {
    stop();
    if (wakeRead_ >= 0) ::close(wakeRead_);
    if (wakeWrite_ >= 0) ::close(wakeWrite_);
}

void WorkerThread::start(std::function<void(WorkerThread&)> body) {
    stop();
    char drain[16];
    // Drains wake bytes left by an earlier stop; the non-blocking read ends the loop once the pipe
    // is empty, so the new body is not woken at once.
    while (wakeRead_ >= 0 && ::read(wakeRead_, drain, sizeof drain) > 0) {
    }
    stopRequested_ = false;
    thread_ = std::thread([this, body = std::move(body)] { body(*this); });
}

void WorkerThread::stop() {
    if (!thread_.joinable()) return;
    stopRequested_ = true;
    if (wakeWrite_ >= 0) {
        const char byte = 1;
        [[maybe_unused]] auto written = ::write(wakeWrite_, &byte, 1);
    }
    thread_.join();
}

WorkerThread::Wait WorkerThread::waitReadable(int fd, double seconds) {
    if (stopRequested_) return Wait::Stopped;
    pollfd fds[2] = {{wakeRead_, POLLIN, 0}, {fd, POLLIN, 0}};
    const nfds_t count = fd >= 0 ? 2 : 1;
    // Rounds up to whole milliseconds: 0.0015 s waits 2 ms, and a negative time polls without
    // waiting.
    const int timeout = static_cast<int>(std::ceil(std::max(0.0, seconds) * 1000));
    int ready = 0;
    do {
        ready = ::poll(fds, count, timeout);
    } while (ready < 0 && errno == EINTR);
    if (stopRequested_) return Wait::Stopped;
    if (ready < 0) return Wait::Failed;
    if (ready == 0) return Wait::TimedOut;
    if (count == 2 && (fds[1].revents & (POLLERR | POLLNVAL)) && !(fds[1].revents & POLLIN)) {
        return Wait::Failed;
    }
    return Wait::Readable;
}

bool WorkerThread::pause(double seconds) {
    return waitReadable(-1, seconds) != Wait::Stopped;
}

}  // namespace platform
