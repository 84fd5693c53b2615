#pragma once

#include <functional>
#include <memory>
#include <thread>

#include "platform/run_loop.h"

namespace platform {

// While it exists, Ctrl-C (SIGINT), SIGTERM and SIGHUP (the terminal closed) no longer end the
// program: each one becomes a call of `handler` (with the signal number) queued as a task on
// `runLoop`, so the program can finish its work and leave in order. Destroying it restores the
// previous dispositions. One at a time per process; create and destroy it on the loop's thread.
class InterruptSignals {
  public:
    InterruptSignals(std::shared_ptr<RunLoop> runLoop, std::function<void(int signal)> handler);
    ~InterruptSignals();
    InterruptSignals(const InterruptSignals&) = delete;
    InterruptSignals& operator=(const InterruptSignals&) = delete;

    // False when the signals could not be taken over (the program then ends on them as usual).
    bool isActive() const { return active_; }

  private:
    void watch();

    std::shared_ptr<RunLoop> runLoop_;
    std::function<void(int)> handler_;
    int pipe_[2] = {-1, -1};
    bool active_ = false;
    std::thread watcher_;
};

}  // namespace platform
