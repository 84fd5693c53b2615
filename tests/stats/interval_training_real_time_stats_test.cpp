/*
 * Drives an interval-training workout through the real-time stats hub one pass at a time and
 * checks what its interval calculator reports. `training` stores a workout with its pace
 * intervals, repeat count, warm-up and cool-down, and `startTraining` starts recording it and
 * fetches the calculator. Each `passWith(seconds, km)` then feeds one pass of elapsed time and
 * distance. The tests check how the sequence repeats, the time and distance left, the warm-up and
 * cool-down phases, the window of neighbouring intervals and the spoken clips.
 */
#include "stats/interval_training_real_time_stats.h"

#include <gtest/gtest.h>

#include <map>

#include "workout_test_support.h"

namespace {

using stats_test::WorkoutTest;
using Clips = std::vector<std::string>;

// Short names for the stored interval types (kilometres, miles, seconds) and the two paces.
constexpr std::int64_t kKilometres = SMPaceInterval::kKilometreInterval;
constexpr std::int64_t kMiles = SMPaceInterval::kMileInterval;
constexpr std::int64_t kSeconds = SMPaceInterval::kTimedInterval;
constexpr std::int64_t kSlow = SMPaceInterval::kSlowPace;
constexpr std::int64_t kFast = SMPaceInterval::kFastPace;

// One pace interval as the test stores it: its type, an amount in that type's unit (seconds,
// kilometres or miles) and its pace.
struct Interval {
    std::int64_t type;
    double amount;
    std::int64_t pace;
};

class IntervalTrainingTest : public WorkoutTest {
  protected:
    // Rows are numbered in the order given. Cool-down is passed before warm-up because that is the
    // order saveWorkOutObject takes them in.
    std::shared_ptr<SMWorkout> training(const std::vector<Interval>& intervals,
                                        std::int64_t repeatFreq, std::int64_t warmupMinutes,
                                        std::int64_t cooldownMinutes) {
        auto workout = newWorkout(stats::kIntervalTrainingWorkout);
        auto intervalTraining = workoutDAO.createIntervalObjectWithWorkout(workout, false);
        std::int64_t row = 0;
        for (const auto& interval : intervals) {
            workoutDAO.createPaceIntervalObjectWithIntervalTraining(
                intervalTraining, interval.type, interval.amount, interval.pace, row++);
        }
        EXPECT_TRUE(workoutDAO.saveWorkOutObject(workout, intervalTraining, "training", repeatFreq,
                                                 cooldownMinutes, warmupMinutes));
        return workout;
    }

    // The calculator is kept in `intervals` so that the returned reference stays valid after this
    // call.
    SMIntervalTrainingRealTimeStats& startTraining(const std::shared_ptr<SMWorkout>& workout) {
        auto& stats = startRecording(workout);
        intervals = stats.intervalTrainingRealTimeStats();
        EXPECT_TRUE(intervals);
        return *intervals;
    }

    std::shared_ptr<SMIntervalTrainingRealTimeStats> intervals;
};

// The sequence is played repeatFreq + 1 times, so two intervals give 2 × (repeatFreq + 1) indices;
// for example, repeatFreq 6 gives 14. Index i maps to interval i % 2, and the first index past the
// end yields nothing.
TEST_F(IntervalTrainingTest, RepeatedSequenceEndsAfterTheRepeatsOrNeverForTheEndlessChoice) {
    const struct {
        std::int64_t repeatFreq;
        std::int64_t length;  // -1: endless
    } cases[] = {{0, 2}, {2, 6}, {6, 14}, {20, 42}, {SMIntervalTraining::kRepeatForever, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.repeatFreq);
        auto& stats = startTraining(
            training({{kSeconds, 400, kFast}, {kSeconds, 200, kSlow}}, c.repeatFreq, 0, 0));
        ASSERT_EQ(stats.paceIntervals().size(), 2u);
        // An endless training is only checked over its first 1000 indices.
        const std::int64_t checked = c.length < 0 ? 1000 : c.length;
        for (std::int64_t i = 0; i < checked; ++i) {
            ASSERT_EQ(stats.getPaceIntervalAtIndex(i), stats.paceIntervals()[i % 2]) << i;
        }
        if (c.length >= 0) {
            EXPECT_FALSE(stats.getPaceIntervalAtIndex(c.length));
        }
    }
    // Even with endless repeating, a training without intervals has nothing at index 0.
    auto& empty = startTraining(training({}, SMIntervalTraining::kRepeatForever, 0, 0));
    EXPECT_FALSE(empty.getPaceIntervalAtIndex(0));
}

// For a timed interval, the time left is one second below amount minus elapsed and stops at 0; for
// example, 60 − 1 − 1 = 58. The interval completes once elapsed reaches the amount. Distance
// intervals complete when the covered distance reaches the amount. Mile amounts are compared with
// kilometres divided by 1.60934424, so 0.5 mile is done at 0.80467212 km.
TEST_F(IntervalTrainingTest, DistanceAndTimeLeftInAnInterval) {
    const struct {
        const char* name;
        Interval interval;
        double elapsed, covered;  // since the interval began
        double timeLeft;
        float distanceLeft;
        bool complete;
    } cases[] = {
        {"60 s, at its start", {kSeconds, 60, kFast}, 0, 0, 59, 0, false},
        {"60 s, after 1 s", {kSeconds, 60, kFast}, 1, 0, 58, 0, false},
        {"60 s, after 59 s", {kSeconds, 60, kFast}, 59, 0, 0, 0, false},
        {"60 s, after 60 s", {kSeconds, 60, kFast}, 60, 0, 0, 0, true},
        {"1 km, 0.75 km covered", {kKilometres, 1, kSlow}, 100, 0.75, 0, 0.25f, false},
        {"1 km, covered", {kKilometres, 1, kSlow}, 100, 1, 0, 0, true},
        {"0.5 mile, 0.8 km covered",
         {kMiles, 0.5, kSlow},
         100,
         0.8,
         0,
         static_cast<float>(0.5 - 0.8 / 1.60934424),
         false},
        {"0.5 mile, 0.80467212 km covered", {kMiles, 0.5, kSlow}, 100, 0.80467212, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The completion counter is shared by every training in the loop.
        workoutCompleteCount = 0;
        auto& stats = startTraining(training({c.interval}, 0, 0, 0));
        passWith(10, 0.1);  // no warm-up: straight to the intervals
        // Elapsed time and covered distance in each case are offsets from this pass at 20 s and
        // 0.2 km.
        passWith(20, 0.2);  // the interval begins
        EXPECT_EQ(stats.currentIntervalNo(), 0);
        EXPECT_TRUE(stats.finalInterval()) << "the only interval is the last";
        passWith(20 + c.elapsed, 0.2 + c.covered);
        if (c.complete) {
            EXPECT_EQ(workoutCompleteCount, 1);
            // Completing the only interval ends the workout and returns the state to not started.
            EXPECT_EQ(stats.intervalTrainingState(), SMIntervalTrainingRealTimeStats::kNotStarted);
        } else {
            EXPECT_EQ(workoutCompleteCount, 0);
            EXPECT_EQ(stats.currentInterval(), stats.paceIntervals()[0]);
            if (c.interval.type == kSeconds) {
                EXPECT_DOUBLE_EQ(stats.timeToNextInterval(), c.timeLeft);
            } else {
                EXPECT_FLOAT_EQ(stats.distanceToNextInterval(), c.distanceLeft);
            }
        }
    }
}

TEST_F(IntervalTrainingTest, WarmupOfFiveMinutesEndsAfter300Seconds) {
    auto& stats = startTraining(training({{kSeconds, 60, kFast}}, 0, 5, 0));
    passWith(0, 0);
    EXPECT_EQ(stats.intervalTrainingState(), SMIntervalTrainingRealTimeStats::kWarmup);
    ASSERT_TRUE(stats.currentInterval());
    EXPECT_EQ(stats.currentInterval()->amount(), 300);
    EXPECT_EQ(stats.currentInterval()->type(), kSeconds);
    EXPECT_EQ(stats.timeToNextInterval(), 300);
    passWith(300, 1);
    EXPECT_EQ(stats.intervalTrainingState(), SMIntervalTrainingRealTimeStats::kWarmup);
    EXPECT_EQ(stats.timeToNextInterval(), 0);
    passWith(301, 1);
    EXPECT_EQ(stats.intervalTrainingState(), SMIntervalTrainingRealTimeStats::kIntervals);
    EXPECT_FALSE(stats.currentInterval());
    // The workout in the context still holds one stored pace interval after the warm-up.
    EXPECT_TRUE(SMWorkOutDAO()
                    .getPaceIntervalsForInterval(hub->realTimeContext()
                                                     ->currentActivityConfig()
                                                     .workoutInContext()
                                                     ->intervalTraining())
                    .size() == 1)
        << "the warm-up's stand-in is never stored";
}

// With no intervals, the training never moves on to the cool-down. Through the pass at 590 s it
// stays in the interval phase, never completes and says nothing.
TEST_F(IntervalTrainingTest, TrainingWithoutIntervalsWaitsInTheIntervalPhase) {
    auto& stats = startTraining(training({}, 0, 0, 1));
    for (int t = 0; t < 600; t += 10) passWith(t, t / 100.0);
    EXPECT_EQ(stats.intervalTrainingState(), SMIntervalTrainingRealTimeStats::kIntervals);
    EXPECT_FALSE(stats.currentInterval());
    EXPECT_EQ(workoutCompleteCount, 0);
    EXPECT_TRUE(spokenClips().empty());
}

TEST_F(IntervalTrainingTest, WholeTrainingIsSpokenInOrder) {
    // Warm-up 1 min; 60 s fast and 0.25 km slow, run twice; cool-down 1 min. The user covers
    // 1/128 km a second, so each 0.25 km takes 32 s.
    auto& stats =
        startTraining(training({{kSeconds, 60, kFast}, {kKilometres, 0.25, kSlow}}, 1, 1, 1));
    // Keyed by pass second: the clips first heard in that pass.
    std::map<int, Clips> said;
    std::map<int, std::pair<int, int>> phases;  // pass -> (state, interval number), on change
    std::pair<int, int> phase{-1, -1};
    int finishedAt = 0;
    // Stops at the first pass that completes the workout, or at 400 s.
    for (int t = 1; t <= 400 && finishedAt == 0; ++t) {
        // 1/128 km per second, so each 0.25 km interval takes 32 passes.
        passWith(t, t / 128.0);
        if (auto clips = newlySpokenClips(); !clips.empty()) said[t] = clips;
        const std::pair<int, int> now{stats.intervalTrainingState(), stats.currentIntervalNo()};
        // Records only the passes in which the state or the interval number changes.
        if (now != phase) phases[t] = phase = now;
        // Slot 3 of the previous intervals is the nearest one. With one repeat there are four
        // intervals in all, so only one future interval is left at 154 s.
        if (t == 154) {
            // The second fast interval has begun: the window around it.
            EXPECT_FALSE(stats.previousPaceIntervalSlot1());
            EXPECT_EQ(stats.previousPaceIntervalSlot2(), stats.paceIntervals()[0]);
            EXPECT_EQ(stats.previousPaceIntervalSlot3(), stats.paceIntervals()[1]);
            EXPECT_EQ(stats.currentInterval(), stats.paceIntervals()[0]);
            EXPECT_EQ(stats.futurePaceIntervalSlot1(), stats.paceIntervals()[1]);
            EXPECT_FALSE(stats.futurePaceIntervalSlot2());
            EXPECT_FALSE(stats.finalInterval());
        }
        // The cool-down began at 246 s, so 60 − 34 = 26 s remain.
        if (t == 280) {
            EXPECT_EQ(stats.intervalTrainingState(), SMIntervalTrainingRealTimeStats::kCooldown);
            EXPECT_EQ(stats.timeToNextInterval(), 60 - (280 - 246));
        }
        if (workoutCompleteCount > 0) finishedAt = t;
    }
    EXPECT_EQ(finishedAt, 307) << "cool-down of 60 s from 246 s";
    EXPECT_EQ(workoutCompleteCount, 1);
    using State = SMIntervalTrainingRealTimeStats;
    // The timeline: fast 61→122 s, slow 122→154 (32 passes), fast 154→214, slow 214→246, then the
    // cool-down. The interval number stays at 4 after the last interval.
    EXPECT_EQ(phases, (std::map<int, std::pair<int, int>>{{1, {State::kWarmup, 0}},
                                                          {61, {State::kIntervals, 0}},
                                                          {122, {State::kIntervals, 1}},
                                                          {154, {State::kIntervals, 2}},
                                                          {214, {State::kIntervals, 3}},
                                                          {246, {State::kCooldown, 4}},
                                                          {307, {State::kNotStarted, 4}}}));
    const Clips slowQuarter = {"slow", "distance", "0", "point", "2", "5", "kilometer", "space"};
    const Clips fastMinute = {"fast", "1", "minute", "space"};
    // Builds an interval announcement: the ordinal clip first, then the interval's clips, then a
    // trailing "space".
    const auto announce = [](const char* when, Clips interval) {
        interval.insert(interval.begin(), when);
        interval.push_back("space");
        return interval;
    };
    // The first interval is announced one pass after "warmup completed". Later intervals are
    // announced in the pass in which they begin.
    EXPECT_EQ(said, (std::map<int, Clips>{
                        {1, {"warmup", "1", "minute", "space"}},
                        {61, {"warmup", "completed"}},
                        {62, announce("first_interval", fastMinute)},
                        {122, announce("next_interval", slowQuarter)},
                        {154, announce("next_interval", fastMinute)},
                        {214, announce("final_interval", slowQuarter)},
                        {246, {"cooldown", "1", "minute", "space"}},
                        {307, {"workout_summary", "completed"}},
                    }));
}

}  // namespace
