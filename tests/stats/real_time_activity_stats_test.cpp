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
    RecordingCalculator(std::vector<std::string>& log, const SMRealTimeActivityStats*& hub)
        : log_(log), hub_(hub) {}
    void resetStats() override { log_.push_back("workout reset"); }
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
        updates = environment.environment().notifications->addObserver(
            kActivityStatsUpdateNotification, [this](const auto&) { log.push_back("update"); });
    }

    std::shared_ptr<SMWorkout> workoutOfType(std::int64_t type) {
        auto workout = SMWorkOutDAO().createNewWorkoutWithType(type);
        workout->setParentProfile(profile);
        return workout;
    }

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

TEST_F(HubTest, WorkoutTypesWithoutCalculatorCreateNone) {
    for (std::int64_t type : {3, 4, -1}) {
        SMRealTimeActivityStats stats(makeContext(workoutOfType(type)));
        EXPECT_FALSE(stats.workoutRealTimeStats()) << type;
        EXPECT_FALSE(stats.intervalTrainingRealTimeStats());
        EXPECT_FALSE(stats.raceAgainstRealTimeStats());
        EXPECT_FALSE(stats.customGoalRealTimeStats());
    }
}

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

    stats.triggerRecalculationOfStats();
    EXPECT_EQ(stats.usersCurrentMetrics().currentTime(), at(30));
    EXPECT_DOUBLE_EQ(stats.usersCurrentMetrics().statTotalElapsedTime(), 30);
}

}  // namespace
