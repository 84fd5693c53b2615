/*
 * Checks how SMRealTimeActivityStats combines the general metrics with a workout calculator. The
 * calculator is picked by workout type through a factory. A `RecordingCalculator` and a
 * notification observer write to one shared log, so the tests can see the order of calls: the
 * general metrics are updated, then the workout calculator runs, then the update notification is
 * posted. Other tests check which calculator each type gets, the moment a pass evaluates, and that
 * reusing a hub for a second activity gives the same metrics as a new hub.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/work_out_dao.h"
#include "platform/environment.h"
#include "stats/custom_goal_real_time_stats.h"
#include "stats/interval_training_real_time_stats.h"
#include "stats/race_against_real_time_stats.h"
#include "stats/real_time_activity_stats.h"
#include "stats/stats_notifications.h"
#include "stats_test_support.h"

namespace {

using stats_test::StatsTest;

// A workout calculator that writes down its calls and what the general metrics showed then.
class RecordingCalculator : public stats::WorkoutCalculator {
  public:
    // Holds a reference to the fixture's hub pointer, not a copy. The test can then set the
    // pointer after the hub exists, and it must do so before any pass runs.
    RecordingCalculator(std::vector<std::string>& log, const SMRealTimeActivityStats*& hub)
        : log_(log), hub_(hub) {}
    void resetStats() override { log_.push_back("workout reset"); }
    // Logs the step count the hub shows at this moment, which proves the general metrics were
    // updated before the workout calculator ran.
    void triggerRecalculationOfStats() override {
        log_.push_back("workout pass at steps " +
                       std::to_string(hub_->usersCurrentMetrics().statSteps()));
    }

  private:
    std::vector<std::string>& log_;
    const SMRealTimeActivityStats*& hub_;
};

class HubTest : public StatsTest {
  protected:
    void SetUp() override {
        StatsTest::SetUp();
        // Each stats update notification adds "update" to the same log, so its place relative to
        // the calculator's entries shows the order of calls.
        updates = environment.environment().notifications->addObserver(
            kActivityStatsUpdateNotification, [this](const auto&) { log.push_back("update"); });
    }

    std::shared_ptr<SMWorkout> workoutOfType(std::int64_t type) {
        auto workout = SMWorkOutDAO().createNewWorkoutWithType(type);
        workout->setParentProfile(profile);
        return workout;
    }

    // Records every workout type the hub asks for and hands back a calculator that shares the
    // fixture's log and hub pointer.
    SMRealTimeActivityStats::WorkoutCalculatorFactory recordingFactory() {
        return [this](std::int64_t type, const std::shared_ptr<SMRealTimeContext>&) {
            requestedTypes.push_back(type);
            return std::make_shared<RecordingCalculator>(log, hub);
        };
    }

    std::vector<std::string> log;
    std::vector<std::int64_t> requestedTypes;
    const SMRealTimeActivityStats* hub = nullptr;
    platform::ObserverToken updates;
};

// Without a workout the factory is never called. Pass, reset and location update each post exactly
// one update.
TEST_F(HubTest, WithoutWorkoutOnlyTheGeneralMetricsRun) {
    auto context = makeContext();
    SMRealTimeActivityStats stats(context, recordingFactory());
    EXPECT_TRUE(requestedTypes.empty());
    EXPECT_FALSE(stats.workoutRealTimeStats());

    startActivity(*context);
    addSample({0, 10});
    stats.triggerRecalculationOfStats();
    EXPECT_EQ(stats.usersCurrentMetrics().statSteps(), 1);
    stats.resetStats();
    stats.updateCurrentLocationStats();
    EXPECT_EQ(log, (std::vector<std::string>{"update", "update", "update"}));
}

// The pass logs 2 steps, one for each sample. Both kinds of reset reset the calculator before
// their update. A location update posts only an update and leaves the calculator alone.
TEST_F(HubTest, WorkoutCalculatorRunsAfterTheGeneralMetricsAndBeforeTheUpdate) {
    auto context = makeContext(workoutOfType(2));
    SMRealTimeActivityStats stats(context, recordingFactory());
    hub = &stats;
    EXPECT_EQ(requestedTypes, (std::vector<std::int64_t>{2}));
    ASSERT_TRUE(stats.workoutRealTimeStats());

    startActivity(*context);
    addSample({0, 10});
    addSample({1, 10});
    stats.triggerRecalculationOfStats();
    stats.resetStats();
    stats.resetStatsWithIncompleteActivity(activity);
    stats.updateCurrentLocationStats();
    EXPECT_EQ(log, (std::vector<std::string>{"workout pass at steps 2", "update", "workout reset",
                                             "update", "workout reset", "update", "update"}));
}

// Types with no calculator leave every typed accessor empty as well.
TEST_F(HubTest, WorkoutTypesWithoutCalculatorCreateNone) {
    for (std::int64_t type : {3, 4, -1}) {
        SMRealTimeActivityStats stats(makeContext(workoutOfType(type)));
        EXPECT_FALSE(stats.workoutRealTimeStats()) << type;
        EXPECT_FALSE(stats.intervalTrainingRealTimeStats());
        EXPECT_FALSE(stats.raceAgainstRealTimeStats());
        EXPECT_FALSE(stats.customGoalRealTimeStats());
    }
}

// Type 0 gets interval training, 1 gets race-against and 2 gets custom goal.
TEST_F(HubTest, EachWorkoutTypeGetsItsOwnCalculator) {
    const struct {
        std::int64_t type;
        bool interval, race, goal;
    } cases[] = {{0, true, false, false}, {1, false, true, false}, {2, false, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto context = makeContext(workoutOfType(c.type));
        SMRealTimeActivityStats stats(context);
        EXPECT_TRUE(stats.workoutRealTimeStats());
        EXPECT_EQ(static_cast<bool>(stats.intervalTrainingRealTimeStats()), c.interval);
        EXPECT_EQ(static_cast<bool>(stats.raceAgainstRealTimeStats()), c.race);
        EXPECT_EQ(static_cast<bool>(stats.customGoalRealTimeStats()), c.goal);
        // A workout whose definition is missing runs without error and never completes.
        int completions = 0;
        auto observer = environment.environment().notifications->addObserver(
            kWorkoutCompleteNotification, [&](const auto&) { ++completions; });
        startActivity(*context);
        activity->setDuration(600);
        activity->setKmDistance(2);
        stats.triggerRecalculationOfStats();
        EXPECT_EQ(completions, 0);
    }
}

// The end date in the defaults, set to 15 s, takes priority over the clock at 30 s. Only the
// samples at 0 and 10 s, 100 m each, fall inside, giving 0.2 km.
TEST_F(HubTest, PassEvaluatesAtTheLatestTickOrNow) {
    setPreference("distance_unit", "1");
    auto context = makeContext();
    SMRealTimeActivityStats stats(context);
    EXPECT_EQ(stats.currentUnit(), 1);
    startActivity(*context);
    addSample({0, 100});
    addSample({10, 100});
    addSample({20, 0});

    environment.clock().advance(30);
    environment.environment().defaults->setDate(SMGeneralRealTimeMetrics::kEndDateKey, at(15));
    stats.triggerRecalculationOfStats();
    EXPECT_EQ(stats.usersCurrentMetrics().currentTime(), at(15));
    EXPECT_FLOAT_EQ(stats.usersCurrentMetrics().statDistance(), 0.2f);
    EXPECT_DOUBLE_EQ(stats.usersCurrentMetrics().statTotalElapsedTime(), 15);

    // The end date is not set again, so this pass evaluates at the clock's 30 s: the stored date
    // serves only one pass.
    stats.triggerRecalculationOfStats();
    EXPECT_EQ(stats.usersCurrentMetrics().currentTime(), at(30));
    EXPECT_DOUBLE_EQ(stats.usersCurrentMetrics().statTotalElapsedTime(), 30);
}

// The hub lives as long as the recorder and serves every activity recorded with it: what one
// activity reached must not carry over into the next.
TEST_F(HubTest, ASecondActivityStartsFromNothing) {
    setPreference("distance_unit", "1");
    auto& defaults = *environment.environment().defaults;
    // Each pass evaluates at the moment written into the defaults just before it.
    auto passAt = [&](SMRealTimeActivityStats& stats, double seconds) {
        defaults.setDate(SMGeneralRealTimeMetrics::kEndDateKey, at(seconds));
        stats.triggerRecalculationOfStats();
    };
    // Samples every 10 s from `from` for `seconds`, alternating between two distances so that
    // the speed changes and can become the maximum; a pass after each.
    auto run = [&](std::vector<SMRealTimeActivityStats*> hubs, double from, double seconds,
                   double metres) {
        for (double t = from; t <= from + seconds; t += 10) {
            // Alternating `metres` and `metres + 1` makes the speed change from sample to sample.
            addSample({t, metres + static_cast<int>(t / 10) % 2});
            // Every hub given gets a pass 5 s after each sample.
            for (auto* stats : hubs) passAt(*stats, t + 5);
        }
    };

    auto context = makeContext();
    SMRealTimeActivityStats reused(context);
    startActivity(*context);
    run({&reused}, 0, 300, 40);
    const float firstCalories = reused.usersCurrentMetrics().statCaloriesBurned();
    // These guards make sure the first activity reached values that would show up if any of them
    // carried over.
    ASSERT_GT(reused.usersCurrentMetrics().statMaxSpeed(), 14);
    ASSERT_GT(firstCalories, 50);
    ASSERT_EQ(reused.usersCurrentMetrics().paceIntervalCurrentMinute(), 6);

    // The reused hub is reset and a second activity starts at 1000 s. A new hub on a new context,
    // loaded with the same activity and segment, gets the same samples and passes, so each metric
    // of the reused hub must equal the new hub's.
    reused.resetStats();
    startActivity(*context, 1000);
    auto freshContext = makeContext();
    freshContext->loadWithActivity(activity, segment, std::nullopt);
    freshContext->updateActivityState(SMActivity::kStateRecording);
    SMRealTimeActivityStats fresh(freshContext);
    run({&reused, &fresh}, 1000, 130, 20);

    const auto& second = reused.usersCurrentMetrics();
    const auto& alone = fresh.usersCurrentMetrics();
    EXPECT_LT(second.statMaxSpeed(), 8);
    EXPECT_FLOAT_EQ(second.statMaxSpeed(), alone.statMaxSpeed());
    EXPECT_FLOAT_EQ(second.statMaxPace(), alone.statMaxPace());
    EXPECT_LT(second.statCaloriesBurned(), firstCalories);
    EXPECT_FLOAT_EQ(second.statCaloriesBurned(), alone.statCaloriesBurned());
    EXPECT_EQ(second.paceIntervalCurrentMinute(), alone.paceIntervalCurrentMinute());
    EXPECT_EQ(second.paceSpeedIntervals(), alone.paceSpeedIntervals());
    EXPECT_FLOAT_EQ(second.statLastMinuteAvgPace(), alone.statLastMinuteAvgPace());
    // Samples at 1000 through 1130 s in steps of 10 s make 14 steps.
    EXPECT_EQ(second.statSteps(), 14);
    EXPECT_EQ(second.statSteps(), alone.statSteps());
    EXPECT_FLOAT_EQ(second.statDistance(), alone.statDistance());
}

}  // namespace
