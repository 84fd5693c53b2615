#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/clock.h"

namespace platform {

class RunLoop;

// A one-shot or repeating timer on a run loop. The loop keeps the timer alive until it has fired
// (one-shot) or is invalidated (repeating); the owner invalidates it before letting it go.
// `invalidate()` may be called from inside the timer's own callback and from any thread.
class Timer {
public:
    using Callback = std::function<void(Timer&)>;

    Timer(TimeInterval interval, bool repeats, Callback callback)
        : interval_(interval), repeats_(repeats), callback_(std::move(callback)) {}

    void invalidate() { valid_ = false; }
    bool isValid() const { return valid_; }
    TimeInterval timeInterval() const { return interval_; }
    bool repeats() const { return repeats_; }

private:
    friend class RunLoop;
    TimeInterval interval_;
    bool repeats_;
    Callback callback_;
    std::atomic<bool> valid_ = true;
    // Repeats are due at anchor + n × interval, so long runs of short ticks do not drift.
    Date anchor_;
    std::uint64_t firings_ = 0;
};

// One queue of tasks ordered by (due time, sequence number): timers and work posted from any
// thread. Tasks run on the thread that drives the loop, one at a time, in that order; tasks due
// at the same time run in the order they were queued.
class RunLoop {
public:
    explicit RunLoop(const Clock& clock) : clock_(clock) {}
    virtual ~RunLoop() = default;
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // Schedules a timer that first fires `interval` seconds from now. Any thread.
    std::shared_ptr<Timer> scheduleTimer(TimeInterval interval, bool repeats, Timer::Callback callback);
    // Queues work to run on the loop's thread as soon as it gets there. Any thread.
    void post(std::function<void()> task);

    // Tasks still to run, not counting invalidated timers.
    std::size_t pendingTaskCount() const;
    const Clock& clock() const { return clock_; }

protected:
    std::optional<Date> nextDueDate() const;
    // Runs the earliest task if it is due at or before `limit`. Returns whether one ran.
    bool runNextTaskDueBy(Date limit, const std::function<void(Date)>& beforeRun = {});
    virtual void wakeUp() {}

    mutable std::mutex mutex_;

private:
    struct Task {
        std::function<void()> work;
        std::shared_ptr<Timer> timer;
    };
    using Key = std::pair<double, std::uint64_t>;

    void enqueue(Date due, Task task);
    void dropInvalidatedHead();

    const Clock& clock_;
    std::map<Key, Task> queue_;
    std::uint64_t nextSequence_ = 0;
};

// The loop of a running program: `run()` blocks the calling thread, which becomes the loop's
// thread, until `stop()` is called from any thread or from a task.
class SystemRunLoop final : public RunLoop {
public:
    explicit SystemRunLoop(const Clock& clock) : RunLoop(clock) {}
    void run();
    void stop();

protected:
    void wakeUp() override { wake_.notify_all(); }

private:
    std::condition_variable wake_;
    bool stopRequested_ = false;
};

// A loop on manual time, for tests. Time moves only through this loop: fastForwardBy() runs every
// task due within the step in order, moving the clock to each task's due time before it runs.
class ManualRunLoop final : public RunLoop {
public:
    explicit ManualRunLoop(ManualClock& clock) : RunLoop(clock), manualClock_(clock) {}

    void fastForwardBy(TimeInterval seconds);
    void advance(TimeInterval seconds) { fastForwardBy(seconds); }
    // Runs everything due now, including work those tasks queue for now.
    void runUntilIdle();

private:
    ManualClock& manualClock_;
};

}  // namespace platform
