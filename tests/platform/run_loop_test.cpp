/*
 * Tests the run loops. ManualRunLoop runs on a ManualClock that moves only when fastForwardBy
 * advances it, and it fires each due timer at that timer's own time. Work posted to it waits until
 * the loop is driven, as runUntilIdle does. SystemRunLoop uses the real clock and runs posted work
 * and timers inside run until stop is called.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/run_loop.h"

using platform::Date;
using platform::ManualClock;
using platform::ManualRunLoop;
using platform::Timer;

namespace {

class ManualRunLoopTest : public ::testing::Test {
protected:
    // Returns seconds of manual time since the fixture was made; start is initialized after loop,
    // in declaration order, from the same clock.
    double elapsed() const { return clock.now().timeIntervalSinceDate(start); }

    ManualClock clock;
    ManualRunLoop loop{clock};
    Date start = clock.now();
};

// Timers due at the same time fire in scheduling order. Each callback sees the clock at its own
// due time, 1 or 3, not at the end of the step at 5.
TEST_F(ManualRunLoopTest, FiresTimersInDueOrderAtTheirOwnTimes) {
    std::vector<std::pair<std::string, double>> fired;
    auto record = [&](std::string name) { return [&, name](Timer&) { fired.emplace_back(name, elapsed()); }; };
    auto late = loop.scheduleTimer(3.0, false, record("late"));
    auto early = loop.scheduleTimer(1.0, false, record("early"));
    auto sameAsEarlyButQueuedLater = loop.scheduleTimer(1.0, false, record("second at 1"));

    loop.fastForwardBy(5.0);

    ASSERT_EQ(fired.size(), 3u);
    EXPECT_EQ(fired[0], std::make_pair(std::string("early"), 1.0));
    EXPECT_EQ(fired[1], std::make_pair(std::string("second at 1"), 1.0));
    EXPECT_EQ(fired[2], std::make_pair(std::string("late"), 3.0));
    EXPECT_DOUBLE_EQ(elapsed(), 5.0);
    EXPECT_EQ(loop.pendingTaskCount(), 0u);
}

// The deadline is inclusive: 1.999 plus 0.001 reaches 2.0 and the timer fires.
TEST_F(ManualRunLoopTest, NothingFiresJustBeforeTheDeadlineAndItFiresAtIt) {
    int fired = 0;
    auto timer = loop.scheduleTimer(2.0, false, [&](Timer&) { ++fired; });
    loop.fastForwardBy(1.999);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(loop.pendingTaskCount(), 1u);
    loop.fastForwardBy(0.001);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer->isValid()) << "a one-shot timer is spent once it has fired";
}

// Ticking every 0.1 s for 1 s gives ten ticks, the last at 1.0. After 3600 s more the count must
// be exactly 36,010, so the repeat times must not drift over 36,000 intervals. After invalidate
// nothing fires and nothing is pending.
TEST_F(ManualRunLoopTest, RepeatingTimerFiresOnItsScheduleUntilInvalidated) {
    std::vector<double> times;
    auto timer = loop.scheduleTimer(0.1, true, [&](Timer&) { times.push_back(elapsed()); });
    loop.fastForwardBy(1.0);
    ASSERT_EQ(times.size(), 10u);
    EXPECT_NEAR(times.front(), 0.1, 1e-6);
    EXPECT_NEAR(times.back(), 1.0, 1e-6);
    // An hour of ticks keeps to the schedule: exactly 36,000 more, none missed at the end.
    loop.fastForwardBy(3600.0);
    EXPECT_EQ(times.size(), 36'010u);
    timer->invalidate();
    loop.fastForwardBy(1.0);
    EXPECT_EQ(times.size(), 36'010u);
    EXPECT_EQ(loop.pendingTaskCount(), 0u);
}

// invalidate on the Timer& passed to the callback stops the repeats after the third tick, and the
// shared handle then reports the timer invalid.
TEST_F(ManualRunLoopTest, TimerInvalidatedInsideItsOwnCallbackStops) {
    int fired = 0;
    auto timer = loop.scheduleTimer(1.0, true, [&](Timer& self) {
        if (++fired == 3) self.invalidate();
    });
    loop.fastForwardBy(10.0);
    EXPECT_EQ(fired, 3);
    EXPECT_FALSE(timer->isValid());
}

// parent fires at 1.0 and invalidates victim, which was due at 1.2 and never fires. It also
// schedules child 0.5 s later, at 1.5, which falls inside the step to 2.0 and so runs in it.
TEST_F(ManualRunLoopTest, CallbackSchedulingAndInvalidatingOtherTimersIsHonoured) {
    std::vector<std::string> fired;
    std::shared_ptr<Timer> victim;
    std::shared_ptr<Timer> child;
    auto parent = loop.scheduleTimer(1.0, false, [&](Timer&) {
        fired.push_back("parent");
        victim->invalidate();
        // Due within the same fast-forward step: it must still run in this step.
        child = loop.scheduleTimer(0.5, false, [&](Timer&) { fired.push_back("child at " + std::to_string(elapsed())); });
    });
    victim = loop.scheduleTimer(1.2, false, [&](Timer&) { fired.push_back("victim"); });
    loop.fastForwardBy(2.0);
    EXPECT_EQ(fired, (std::vector<std::string>{"parent", "child at 1.500000"}));
}

// post may be called from another thread; the work is queued in posting order, counted by
// pendingTaskCount, and runs only when the loop is driven.
TEST_F(ManualRunLoopTest, WorkPostedFromOtherThreadsRunsOnTheLoopInOrder) {
    std::vector<int> order;
    std::thread worker([&] {
        for (int i = 0; i < 5; ++i) loop.post([&order, i] { order.push_back(i); });
    });
    worker.join();
    EXPECT_TRUE(order.empty()) << "posted work waits for the loop's thread";
    EXPECT_EQ(loop.pendingTaskCount(), 5u);
    loop.runUntilIdle();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

// runUntilIdle also runs work that its own work posts, two tasks here, but it does not move the
// clock, so the timer due at 1.0 stays pending.
TEST_F(ManualRunLoopTest, RunUntilIdleRunsWorkQueuedByWorkButNotFutureTimers) {
    int ran = 0;
    int timerFired = 0;
    auto timer = loop.scheduleTimer(1.0, false, [&](Timer&) { ++timerFired; });
    loop.post([&] {
        ++ran;
        loop.post([&] { ++ran; });
    });
    loop.runUntilIdle();
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(timerFired, 0);
    EXPECT_DOUBLE_EQ(elapsed(), 0.0);
}

// The repeating timer stops itself and the loop on its third tick, and run returns then. The
// worker's posted task also increments timerFired, so the count is at least 3.
TEST(SystemRunLoopTest, RunsPostedWorkAndTimersUntilStopped) {
    platform::SystemClock clock;
    platform::SystemRunLoop loop(clock);
    std::atomic<int> timerFired = 0;
    auto timer = loop.scheduleTimer(0.01, true, [&](Timer& self) {
        if (++timerFired == 3) {
            self.invalidate();
            loop.stop();
        }
    });
    std::thread worker([&] { loop.post([&] { ++timerFired; }); });
    loop.run();
    worker.join();
    EXPECT_GE(timerFired.load(), 3);
}

}  // namespace
