/*
 * Turns SIGINT, SIGTERM and SIGHUP into tasks on a run loop through a pipe. The signal handler
 * writes the signal number as one byte into the pipe, and a watcher thread reads those bytes and
 * posts a call of the handler to the loop. The destructor restores the old dispositions, then
 * writes a zero byte that ends the watcher. The write end is kept in a process-wide variable, so
 * while one instance holds it, any other stays inactive.
 */
#include "platform/interrupt_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <iterator>

namespace platform {

namespace {

// The write end of the pipe the signal handler reports into; only write() is safe there.
std::atomic<int> signalPipe{-1};
// No signal has number zero, so a zero byte on the same pipe can only be the stop request.
constexpr unsigned char kStopWatching = 0;
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
// The dispositions replaced by the constructor, in the order of kSignals, so the destructor can
// put each one back.
struct sigaction previousActions[std::size(kSignals)];

extern "C" void reportSignal(int signal) {
    // errno is saved and restored because write() may change it while the interrupted code still
    // depends on it.
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signal);
    if (const int fd = signalPipe.load(); fd >= 0) {
        [[maybe_unused]] const auto written = ::write(fd, &byte, 1);
    }
    errno = saved;
}

}  // namespace

InterruptSignals::InterruptSignals(std::shared_ptr<RunLoop> runLoop,
                                   std::function<void(int)> handler)
    : runLoop_(std::move(runLoop)), handler_(std::move(handler)) {
    // A second instance while one is active, or a failed pipe2, returns with active_ false and the
    // signals left untouched.
    if (signalPipe.load() >= 0 || ::pipe2(pipe_, O_CLOEXEC) != 0) return;
    signalPipe = pipe_[1];
    struct sigaction action {};
    action.sa_handler = reportSignal;
    sigemptyset(&action.sa_mask);
    // With SA_RESTART, system calls that the signal interrupts are resumed where the system
    // allows, instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &action, &previousActions[i]);
    active_ = true;
    watcher_ = std::thread([this] { watch(); });
}

InterruptSignals::~InterruptSignals() {
    if (!active_) return;
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &previousActions[i], nullptr);
    // The stop byte goes in after any signal bytes already queued, so those are still read first,
    // because the pipe keeps its order.
    [[maybe_unused]] const auto written = ::write(pipe_[1], &kStopWatching, 1);
    watcher_.join();
    signalPipe = -1;
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

void InterruptSignals::watch() {
    unsigned char byte = 0;
    while (true) {
        const auto got = ::read(pipe_[0], &byte, 1);
        // A read interrupted by a signal is retried; any other failure, or end of file, ends the
        // watcher.
        if (got < 0 && errno == EINTR) continue;
        if (got != 1 || byte == kStopWatching) return;
        const int signal = byte;
        // The task holds its own copy of the handler, so it never touches this object, which may
        // be destroyed before the task runs.
        runLoop_->post([handler = handler_, signal] { handler(signal); });
    }
}

}  // namespace platform
