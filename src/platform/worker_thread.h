#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace platform {

// A thread of a platform part that waits on file descriptors and can be told to stop at any
// moment: a stop wakes it out of `waitReadable` and `pause` at once, and `stop()` returns when the
// thread has ended. The body gets the thread to ask whether it should go on.
class WorkerThread {
  public:
    enum class Wait { Readable, TimedOut, Stopped, Failed };

    WorkerThread();
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Starts `body` on a new thread; a thread still running is stopped first.
    void start(std::function<void(WorkerThread&)> body);
    // Asks the thread to end and waits for it. Any thread but the worker's own.
    void stop();

    bool stopRequested() const { return stopRequested_; }
    // Waits until `fd` can be read, `seconds` pass, or a stop is asked for. Worker thread only.
    Wait waitReadable(int fd, double seconds);
    // Waits `seconds` unless a stop is asked for first; false when stopped. Worker thread only.
    bool pause(double seconds);

  private:
    std::thread thread_;
    std::atomic<bool> stopRequested_ = false;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
};

}  // namespace platform
