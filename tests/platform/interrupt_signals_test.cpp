/*
 * Checks two run-loop helpers. InterruptSignals catches SIGINT and SIGTERM while it exists, queues
 * each one as a task on the run loop instead of acting inside the handler, and puts back the
 * earlier handler when destroyed. runManualLoopPaced moves a manual loop's clock forward in fixed
 * steps until a condition holds.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "platform/interrupt_signals.h"
#include "platform/paced_loop.h"
#include "platform/test_environment.h"

namespace {

std::atomic<int> previousHandlerCalls{0};
// Installed before InterruptSignals so the test can see when it is back in place; it only
// increments an atomic counter.
extern "C" void countingHandler(int) {
    ++previousHandlerCalls;
}

// Runs the loop until `done` or a second of real time, for work another thread posts.
bool runUntil(platform::ManualRunLoop& loop, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        loop.runUntilIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

TEST(InterruptSignalsTest, SignalsBecomeLoopTasksAndThePreviousHandlerReturnsAfterwards) {
    platform::TestEnvironment environment;
    std::signal(SIGTERM, countingHandler);
    std::vector<int> received;
    {
        platform::InterruptSignals signals(environment.environment().runLoop,
                                           [&](int signal) { received.push_back(signal); });
        ASSERT_TRUE(signals.isActive());
        std::raise(SIGINT);
        std::raise(SIGTERM);
        EXPECT_TRUE(received.empty()) << "handled on the loop, not in the signal handler";
        EXPECT_TRUE(runUntil(environment.loop(), [&] { return received.size() == 2; }));
        EXPECT_EQ(received, (std::vector<int>{SIGINT, SIGTERM}));
        EXPECT_EQ(previousHandlerCalls, 0);
    }
    // The InterruptSignals object is gone at this point, so this SIGTERM must reach
    // countingHandler again.
    std::raise(SIGTERM);
    EXPECT_EQ(previousHandlerCalls, 1);
    std::signal(SIGTERM, SIG_DFL);
}

TEST(PacedLoopTest, AsFastAsPossibleRunsStepsOfManualTimeUntilFinished) {
    platform::TestEnvironment environment;
    const auto start = environment.clock().now();
    int ticks = 0;
    auto timer = environment.loop().scheduleTimer(0.1, true, [&](platform::Timer&) { ++ticks; });
    // A repeating 0.1 s timer with steps of 0.5 s fires five ticks per step, so 20 ticks take four
    // steps, which is 2.0 s of manual time.
    platform::runManualLoopPaced(environment.loop(), std::nullopt, 0.5,
                                 [&] { return ticks >= 20; });
    EXPECT_EQ(ticks, 20) << "checked after every step of 0.5 s";
    EXPECT_DOUBLE_EQ(environment.clock().now().timeIntervalSinceDate(start), 2.0);
    timer->invalidate();
}

}  // namespace
