/*
 * Keeps tasks in one map keyed by due time and sequence number, so its first entry is always the
 * next to run. runNextTaskDueBy takes that entry out under the mutex and runs it with the mutex
 * released, so tasks can queue more work. SystemRunLoop sleeps between tasks; ManualRunLoop moves
 * its clock to each due time.
 */
#include "platform/run_loop.h"

#include <chrono>
#include <cmath>

namespace platform {

namespace {
// A repeating timer with no interval would starve the loop; like most run loops we clamp it.
constexpr TimeInterval kMinimumRepeatInterval = 0.0001;
}  // namespace

std::shared_ptr<Timer> RunLoop::scheduleTimer(TimeInterval interval, bool repeats,
                                              Timer::Callback callback) {
    if (interval < 0) interval = 0;
    // A negative interval becomes zero; a repeating one below 0.0001 is raised to 0.0001.
    if (repeats && interval < kMinimumRepeatInterval) interval = kMinimumRepeatInterval;
    auto timer = std::make_shared<Timer>(interval, repeats, std::move(callback));
    timer->anchor_ = clock_.now();
    timer->firings_ = 1;
    enqueue(timer->anchor_.dateByAddingTimeInterval(interval), Task{{}, timer});
    return timer;
}

void RunLoop::post(std::function<void()> task) {
    enqueue(clock_.now(), Task{std::move(task), nullptr});
}

void RunLoop::enqueue(Date due, Task task) {
    {
        std::lock_guard lock(mutex_);
        queue_.emplace(Key{due.timeIntervalSince1970(), nextSequence_++}, std::move(task));
    }
    wakeUp();
}

std::size_t RunLoop::pendingTaskCount() const {
    std::lock_guard lock(mutex_);
    std::size_t count = 0;
    for (const auto& [key, task] : queue_) {
        if (!task.timer || task.timer->isValid()) ++count;
    }
    return count;
}

void RunLoop::dropInvalidatedHead() {
    while (!queue_.empty() && queue_.begin()->second.timer && !queue_.begin()->second.timer->isValid()) {
        queue_.erase(queue_.begin());
    }
}

std::optional<Date> RunLoop::nextDueDate() const {
    std::lock_guard lock(mutex_);
    for (const auto& [key, task] : queue_) {
        if (!task.timer || task.timer->isValid()) return Date(key.first);
    }
    return std::nullopt;
}

bool RunLoop::runNextTaskDueBy(Date limit, const std::function<void(Date)>& beforeRun) {
    Task task;
    Date due;
    {
        std::lock_guard lock(mutex_);
        dropInvalidatedHead();
        if (queue_.empty() || queue_.begin()->first.first > limit.timeIntervalSince1970()) return false;
        auto head = queue_.begin();
        due = Date(head->first.first);
        task = std::move(head->second);
        queue_.erase(head);
    }
    if (beforeRun) beforeRun(due);
    if (!task.timer) {
        task.work();
        return true;
    }
    Timer& timer = *task.timer;
    // A one-shot timer is invalidated before its callback, so it reads as invalid inside it; a
    // repeating one is queued again only if the callback left it valid.
    if (!timer.repeats()) timer.invalidate();
    timer.callback_(timer);
    if (timer.repeats() && timer.isValid()) {
        // Repeats keep to their schedule; firings missed while the loop was busy are skipped.
        const double behind = clock_.now().timeIntervalSinceDate(due);
        // With interval 0.5 and the callback done 1.2 s after due, floor(2.4) + 1 = 3 firings are
        // added to the first, so the next is due at anchor + 2.0, skipping anchor + 1.0 and 1.5;
        // when not behind, one is added.
        timer.firings_ += static_cast<std::uint64_t>(std::max(1.0, std::floor(behind / timer.timeInterval()) + 1.0));
        const double offset = static_cast<double>(timer.firings_) * timer.timeInterval();
        enqueue(timer.anchor_.dateByAddingTimeInterval(offset), std::move(task));
    }
    return true;
}

void SystemRunLoop::run() {
    {
        std::lock_guard lock(mutex_);
        stopRequested_ = false;
    }
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            if (stopRequested_) return;
        }
        if (runNextTaskDueBy(clock().now())) continue;
        const auto next = nextDueDate();
        std::unique_lock lock(mutex_);
        if (stopRequested_) return;
        if (!next) {
            wake_.wait_for(lock, std::chrono::seconds(1));
        } else {
            const double wait = next->timeIntervalSinceDate(clock().now());
            // Waits are capped at one second, and last one second when nothing is queued, so the
            // loop checks again at least that often; enqueue and stop wake it earlier.
            if (wait > 0) wake_.wait_for(lock, std::chrono::duration<double>(std::min(wait, 1.0)));
        }
    }
}

void SystemRunLoop::stop() {
    {
        std::lock_guard lock(mutex_);
        stopRequested_ = true;
    }
    wake_.notify_all();
}

void ManualRunLoop::fastForwardBy(TimeInterval seconds) {
    const Date target = manualClock_.now().dateByAddingTimeInterval(std::max(0.0, seconds));
    // Tasks queued by these tasks within the step run too, each with the clock at its due time;
    // the clock ends at the target even when the last task was earlier.
    while (runNextTaskDueBy(target, [this](Date due) { manualClock_.setNow(due); })) {
    }
    manualClock_.setNow(target);
}

void ManualRunLoop::runUntilIdle() {
    while (runNextTaskDueBy(manualClock_.now())) {
    }
}

}  // namespace platform
