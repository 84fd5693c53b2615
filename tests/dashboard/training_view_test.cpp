/*
 * Checks the training tab of the main dashboard for interval and race workouts, and that goal
 * workouts have no such tab. openWith opens the dashboard for a workout and dismisses any alert
 * left in front by its first button. showTraining selects tab 3 and checks the screen's title.
 * barsBySlot reads the training panel's display list back into bar slots and heights, so the tests
 * can check what the interval panel draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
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
    void openWith(std::shared_ptr<SMWorkout> workout) {
        navigation->popToRootViewControllerAnimated(false);
        screen = open(std::move(workout));
        // Clicks the first button of any alert left in front after opening.
        if (auto alert = Application::shared().frontAlert()) alert->clickButtonAtIndex(0);
    }
    void showTraining() {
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
        // Only filled rectangles exactly one bar wide count as bars; all other fills are skipped.
        if (command.kind != DrawCommand::Kind::fillRect ||
            command.rect.width != SMTrainingIntervalSubPanelView::kBarWidth)
            continue;
        // Slot 0's x is the content origin plus a 10-point inset plus the first bar's offset.
        // Dividing a bar's distance from it by the pitch gives its slot, so firstBar plus two
        // pitches is slot 2.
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
    // Heights rise by 42 for each pace level, from 42 at stop to 168 at fast.
    for (const auto& level : levels) {
        SMPaceInterval interval;
        interval.setPace(level.pace);
        EXPECT_EQ(SMTrainingIntervalSubPanelView::barHeight(interval), level.height);
    }
    // Alpha falls with the distance in slots from the current interval: 1.0 at 0, 0.6 at 2 and 0.2
    // at 4.
    EXPECT_DOUBLE_EQ(SMTrainingIntervalSubPanelView::barAlpha(0), 1.0);
    EXPECT_DOUBLE_EQ(SMTrainingIntervalSubPanelView::barAlpha(2), 0.6);
    EXPECT_DOUBLE_EQ(SMTrainingIntervalSubPanelView::barAlpha(4), 0.2);
}

TEST_F(TrainingViewTest, AnIntervalTrainingShowsTheTimeToTheNextDuringWarmUpAndTheIntervalsAhead) {
    auto workout = workouts.createNewWorkoutWithType(stats::kIntervalTrainingWorkout);
    workouts.createIntervalObjectWithWorkout(workout, true);
    openWith(workout);
    startFromTheScreen();
    showTraining();
    advance(1.5);
    auto training = screen->trainingView();
    const auto intervals = recorder->realTimeActivityStats()->intervalTrainingRealTimeStats();
    ASSERT_NE(intervals, nullptr);
    ASSERT_NE(intervals->currentInterval(), nullptr);
    EXPECT_EQ(intervals->currentInterval()->type(), SMPaceInterval::kTimedInterval)
        << "the warm-up stands as a timed interval";
    // During the warm-up the right statistic is the time to the next interval, and its unit text
    // is drawn.
    EXPECT_EQ(training->mainPanelView()->rightStatShown(), Builder::kStatIntervalTimeToNext);
    EXPECT_TRUE(
        draws(*training->mainPanelView(),
              platform::localizedString("dashboard.timer.stat.statIntervalTimeToNext.units")));

    const auto& panel = *training->subPanelView();
    EXPECT_EQ(panel.frame().height, SMTrainingIntervalSubPanelView::kHeight);
    const auto warmUpBars = barsBySlot(panel);
    ASSERT_EQ(warmUpBars.size(), 1u) << "the warm-up alone";
    // Slot 2 is the middle of the five slots, where the current interval stands.
    EXPECT_EQ(warmUpBars[0].first, 2);

    // After the two minutes of warm-up: the first interval (slow) with the fast one after it,
    // and nothing before it.
    advance(121);
    // The extra 121 s go past the warm-up's end, making interval 0 current.
    ASSERT_EQ(intervals->currentIntervalNo(), 0);
    // Slow is height 84 in slot 2 and fast is 168 in slot 3; slots 0 and 1 stay empty.
    EXPECT_EQ(barsBySlot(panel), (std::vector<std::pair<int, double>>{{2, 84}, {3, 168}}));
    const auto unit = SMStatsStringsBuilder::getStatsStringWithStatRef(
                          Builder::kStatIntervalDistanceToNext, *intervals)
                          .unit();
    EXPECT_TRUE(draws(*training->mainPanelView(), unit))
        << "a distance interval shows the distance to the next";
}

TEST_F(TrainingViewTest, ARaceShowsTheLeadAndBothCompletionBars) {
    // The race runs against an activity with no type, given only a start time.
    auto track = dao.addActivityWithStartTime(platform::Date(0), nullptr);
    auto workout = workouts.createNewWorkoutWithType(stats::kRaceAgainstWorkout);
    workouts.createNewRaceAgainstWithParentWorkout(workout, "Sunday", track, 0);
    workout->setLabel("Sunday run");
    openWith(workout);
    showTraining();
    auto training = screen->trainingView();
    EXPECT_EQ(training->mainPanelView()->rightStatShown(), Builder::kStatGhostAheadByDistance);
    const auto& panel = *training->subPanelView();
    ASSERT_NE(dynamic_cast<const SMTrainingGhostSubPanelView*>(&panel), nullptr);
    EXPECT_TRUE(draws(
        panel,
        platform::localizedString(SMTrainingGhostSubPanelView::kCompetitorKey) + ": Sunday run"));
    // Before any recording both completion bars read 0%, and each is written exactly once.
    const auto texts = textsOf(panel);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "0%"), 2) << "two bars, each written once";
}

TEST_F(TrainingViewTest, AGoalHasNoTrainingTabAndItsTimerStartsAtTheGoal) {
    auto workout = workouts.createNewWorkoutWithType(stats::kCustomGoalWorkout);
    workouts.createCustomGoalObjectWithWorkout(workout);
    navigation->popToRootViewControllerAnimated(false);
    screen = open(workout);
    // A goal's dashboard lists no training tab, and its timer strip opens at page 0, the goal
    // panel.
    EXPECT_EQ(std::count(screen->tabTags().begin(), screen->tabTags().end(),
                         SMMainDashboardVC::kTabTraining),
              0);
    EXPECT_EQ(timer().subPanelStrip().currentPage(), 0);
    EXPECT_TRUE(timer().subPanelStrip().hasGoalPanel());
}

}  // namespace
