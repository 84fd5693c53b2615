/*
 * Drives custom-goal workouts through the shared workout harness and checks the goal's live
 * progress. Each test builds a workout whose custom goal has a type and a value, starts recording
 * it, and feeds passes of elapsed seconds and kilometres. The stats object then reports a
 * percentage, its targets and how many times the workout completed. A distance goal counts as
 * reached within 10 m of its target, and reaching a goal must play no spoken clip.
 */
#include "stats/custom_goal_real_time_stats.h"

#include <gtest/gtest.h>

#include "workout_test_support.h"

namespace {

using stats_test::WorkoutTest;

constexpr std::int64_t kDistanceGoal = SMCustomGoal::kDistanceGoal;
constexpr std::int64_t kTimeGoal = SMCustomGoal::kTimeGoal;

class CustomGoalTest : public WorkoutTest {
  protected:
    // The goal is created through the DAO together with the workout, then given its type and value
    // before the workout is returned unrecorded.
    std::shared_ptr<SMWorkout> goalWorkout(std::int64_t type, double value) {
        auto workout = newWorkout(stats::kCustomGoalWorkout);
        auto goal = workoutDAO.createCustomGoalObjectWithWorkout(workout);
        goal->setType(type);
        goal->setValue(value);
        return workout;
    }

    // Starting must yield custom-goal stats and neither race nor interval stats; the returned
    // reference stays valid because the goal field holds the shared pointer.
    SMCustomGoalRealTimeStats& startGoal(std::int64_t type, double value) {
        auto& stats = startRecording(goalWorkout(type, value));
        goal = stats.customGoalRealTimeStats();
        EXPECT_TRUE(goal);
        EXPECT_FALSE(stats.raceAgainstRealTimeStats());
        EXPECT_FALSE(stats.intervalTrainingRealTimeStats());
        return *goal;
    }

    std::shared_ptr<SMCustomGoalRealTimeStats> goal;
};

// A 0 km distance goal is met at once, while a 0 s time goal needs at least one recorded second; a
// type that is neither constant behaves as a time goal.
TEST_F(CustomGoalTest, ProgressAndCompletionOfDistanceAndTimeGoals) {
    const struct {
        const char* name;
        std::int64_t type;
        double value;
        double duration, kilometres;
        float percentage;
        bool complete;
    } cases[] = {
        {"5 km at 4 km", kDistanceGoal, 5, 600, 4.0, 80, false},
        {"5 km at 4.98 km", kDistanceGoal, 5, 600, 4.98, 99.6f, false},
        {"5 km at 4.995 km, within 10 m", kDistanceGoal, 5, 600, 4.995, 100, true},
        {"5 km at 5.2 km", kDistanceGoal, 5, 600, 5.2, 100, true},
        {"30 min at 900 s", kTimeGoal, 1800, 900, 3, 50, false},
        {"30 min at 1799 s", kTimeGoal, 1800, 1799, 3, 1799.0f / 18, false},
        {"30 min at 1800 s", kTimeGoal, 1800, 1800, 3, 100, true},
        {"any other type is a time goal", 7, 1800, 900, 3, 50, false},
        {"0 km at the start", kDistanceGoal, 0, 0, 0, 100, true},
        {"0 s before a second is recorded", kTimeGoal, 0, 0, 0, 0, false},
        {"0 s after a second", kTimeGoal, 0, 1, 0, 100, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts a new recording, so the count is cleared to see only this case's
        // completion.
        workoutCompleteCount = 0;
        auto& stats = startGoal(c.type, c.value);
        passWith(c.duration, c.kilometres);
        EXPECT_FLOAT_EQ(stats.percentageComplete(), c.percentage);
        EXPECT_EQ(workoutCompleteCount, c.complete ? 1 : 0);
        EXPECT_TRUE(spokenClips().empty()) << "a goal completes without words";
    }
}

TEST_F(CustomGoalTest, TargetsFollowTheUserUnit) {
    setPreference("distance_unit", "0");
    auto& distance = startGoal(kDistanceGoal, 10);
    EXPECT_TRUE(distance.isDistanceType());
    // Unit 0 reports 10 km in miles, 10 × 0.621371192, and a distance goal has no time target.
    EXPECT_FLOAT_EQ(distance.targetDistance(), 6.21371192f);
    EXPECT_FLOAT_EQ(distance.targetTime(), 0);

    auto& time = startGoal(kTimeGoal, 1800);
    EXPECT_FALSE(time.isDistanceType());
    EXPECT_FLOAT_EQ(time.targetTime(), 1800);
}

TEST_F(CustomGoalTest, AFiveKilometreRunCompletesAt4995Metres) {
    auto& stats = startGoal(kDistanceGoal, 5);
    // 10 m a second from 5 m on: 4.985 km at 499 s, 4.995 km at 500 s.
    for (int t = 1; t <= 499; ++t) passWith(t, t * 0.01 - 0.005);
    EXPECT_EQ(workoutCompleteCount, 0);
    // 4.985 of 5 km is 99.7 %, still outside the 10 m margin, so nothing has completed yet.
    EXPECT_FLOAT_EQ(stats.percentageComplete(), 99.7f);
    passWith(500, 4.995);
    EXPECT_EQ(workoutCompleteCount, 1);
    EXPECT_FLOAT_EQ(stats.percentageComplete(), 100);

    // Resetting the hub clears the progress held by the same stats object.
    hub->resetStats();
    EXPECT_EQ(stats.percentageComplete(), 0);
}

}  // namespace
