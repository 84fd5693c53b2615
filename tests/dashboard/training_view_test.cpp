#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "dashboard/main_dashboard_vc.h"
#include "dashboard/stats_strings_builder.h"
#include "dashboard/training_ghost_sub_panel_view.h"
#include "dashboard/training_interval_sub_panel_view.h"
#include "dashboard_test_support.h"
#include "data/pace_interval.h"
#include "stats/interval_training_real_time_stats.h"
#include "stats/workout_calculator.h"

namespace {

using namespace dashboard_test;
using Builder = SMStatsStringsBuilder;

class TrainingViewTest : public MainDashboardTest {
  protected:
    void openTraining(std::shared_ptr<SMWorkout> workout) {
        navigation->popToRootViewControllerAnimated(false);
        screen = open(std::move(workout));
        if (auto alert = Application::shared().frontAlert()) alert->clickButtonAtIndex(0);
        std::string error;
        ASSERT_TRUE(screen->tabBar()->handleEvent("select", {{"index", 3}}, error)) << error;
        ASSERT_NE(screen->trainingView(), nullptr);
        EXPECT_EQ(screen->title(), SMMainDashboardVC::kTrainingTitle);
    }
    SMWorkOutDAO workouts;
};

// The interval bars drawn, by their slot (0 two before the current interval … 4 two after), with
// their heights.
std::vector<std::pair<int, double>> barsBySlot(const platform::ui::DrawingView& panel) {
    std::vector<std::pair<int, double>> bars;
    for (const auto& command : panel.displayList().commands()) {
        if (command.kind != DrawCommand::Kind::fillRect ||
            command.rect.width != SMTrainingIntervalSubPanelView::kBarWidth)
            continue;
        const double firstBar =
            SMTimerSubPanelView::kContentOrigin.x + 10 + SMTrainingIntervalSubPanelView::kFirstBarX;
        bars.emplace_back(static_cast<int>((command.rect.x - firstBar) /
                                           SMTrainingIntervalSubPanelView::kBarPitch),
                          command.rect.height);
    }
    return bars;
}

TEST_F(TrainingViewTest, BarsStandOnFourPaceLevelsAndFadeAwayFromTheCurrentInterval) {
    const struct {
        std::int64_t pace;
        double height;
    } levels[] = {{SMPaceInterval::kStopPace, 42},
                  {SMPaceInterval::kSlowPace, 84},
                  {SMPaceInterval::kMediumPace, 126},
                  {SMPaceInterval::kFastPace, 168}};
    for (const auto& level : levels) {
        SMPaceInterval interval;
        interval.setPace(level.pace);
        EXPECT_EQ(SMTrainingIntervalSubPanelView::barHeight(interval), level.height);
    }
    EXPECT_DOUBLE_EQ(SMTrainingIntervalSubPanelView::barAlpha(0), 1.0);
    EXPECT_DOUBLE_EQ(SMTrainingIntervalSubPanelView::barAlpha(2), 0.6);
    EXPECT_DOUBLE_EQ(SMTrainingIntervalSubPanelView::barAlpha(4), 0.2);
}

TEST_F(TrainingViewTest, AnIntervalTrainingShowsTheTimeToTheNextDuringWarmUpAndTheIntervalsAhead) {
    auto workout = workouts.createNewWorkoutWithType(stats::kIntervalTrainingWorkout);
    workouts.createIntervalObjectWithWorkout(workout, true);
    openTraining(workout);
    startFromTheScreen();
    advance(1.5);
    auto training = screen->trainingView();
    const auto intervals = recorder->realTimeActivityStats()->intervalTrainingRealTimeStats();
    ASSERT_NE(intervals, nullptr);
    ASSERT_NE(intervals->currentInterval(), nullptr);
    EXPECT_EQ(intervals->currentInterval()->type(), SMPaceInterval::kTimedInterval)
        << "the warm-up stands as a timed interval";
    EXPECT_EQ(training->mainPanelView()->rightStatShown(), Builder::kStatIntervalTimeToNext);
    EXPECT_TRUE(draws(
        *training->mainPanelView(),
        Builder::getStatsStringWithStatRef(Builder::kStatIntervalTimeToNext, *intervals).value()));

    const auto& panel = *training->subPanelView();
    EXPECT_EQ(panel.frame().height, SMTrainingIntervalSubPanelView::kHeight);
    const auto bars = barsBySlot(panel);
    ASSERT_FALSE(bars.empty());
    for (const auto& [slot, height] : bars) {
        EXPECT_GE(slot, 2) << "nothing came before the first interval";
        EXPECT_GE(height, 42);
        EXPECT_LE(height, 168);
    }
    EXPECT_TRUE(std::any_of(bars.begin(), bars.end(), [](const auto& bar) {
        return bar.first == 3 && bar.second == 84;
    })) << "the first interval, slow, comes next";
}

TEST_F(TrainingViewTest, ARaceShowsTheLeadAndBothCompletionBars) {
    auto track = dao.addActivityWithStartTime(platform::Date(0), nullptr);
    auto workout = workouts.createNewWorkoutWithType(stats::kRaceAgainstWorkout);
    workouts.createNewRaceAgainstWithParentWorkout(workout, "Sunday", track, 0);
    workout->setLabel("Sunday run");
    openTraining(workout);
    auto training = screen->trainingView();
    EXPECT_EQ(training->mainPanelView()->rightStatShown(), Builder::kStatGhostAheadByDistance);
    const auto& panel = *training->subPanelView();
    ASSERT_NE(dynamic_cast<const SMTrainingGhostSubPanelView*>(&panel), nullptr);
    EXPECT_TRUE(draws(
        panel,
        platform::localizedString(SMTrainingGhostSubPanelView::kCompetitorKey) + ": Sunday run"));
    const auto texts = textsOf(panel);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "0%"), 2) << "two bars, each written once";
}

TEST_F(TrainingViewTest, AGoalHasNoTrainingTabAndItsTimerStartsAtTheGoal) {
    auto workout = workouts.createNewWorkoutWithType(stats::kCustomGoalWorkout);
    workouts.createCustomGoalObjectWithWorkout(workout);
    navigation->popToRootViewControllerAnimated(false);
    screen = open(workout);
    EXPECT_EQ(std::count(screen->tabTags().begin(), screen->tabTags().end(),
                         SMMainDashboardVC::kTabTraining),
              0);
    EXPECT_EQ(timer().subPanelStrip().currentPage(), 0);
    EXPECT_TRUE(timer().subPanelStrip().hasGoalPanel());
}

}  // namespace
