/*
 * Drives the timer view of the main dashboard through its sub-panel strip, its main panel and its
 * edit panel, using the taps, movement and clock advances that MainDashboardTest provides. The
 * fixture switches the distance unit and reopens the screen so every text is in kilometres. reopen
 * pops the current screen and opens a new one, with or without a workout. Pages are found by their
 * position in the strip and classed by dynamic_cast in pageKinds. The tests check which page
 * shows, that the shown page is remembered per activity type, when panels redraw, and that
 * edit-panel taps change the stored stats choice.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dashboard/main_dashboard_vc.h"
#include "dashboard/stats_strings_builder.h"
#include "dashboard/timer_goal_sub_panel_view.h"
#include "dashboard/timer_historic_stats_sub_panel_view.h"
#include "dashboard/timer_splits_stats_sub_panel_view.h"
#include "dashboard_test_support.h"
#include "data/custom_goal.h"
#include "stats/custom_goal_real_time_stats.h"
#include "stats/workout_calculator.h"

namespace {

using namespace dashboard_test;

// In kilometres, which the split and goal texts below are written in.
class TimerPanelsTest : public MainDashboardTest {
  protected:
    TimerPanelsTest() {
        setPreference(SMDefaults::kDistanceUnit, "1");
        // Reopen so the screen in use is built after the unit preference is set.
        reopen();
    }
    SMSubPanelStrip& strip() { return timer().subPanelStrip(); }
    SMTimerSubPanelView& page(int index) {
        return *strip().panels().at(static_cast<std::size_t>(index));
    }
    // A tap on the right or left half of the page shown.
    void turn(int step) {
        auto& shown = page(strip().currentPage());
        std::string error;
        // x 300 falls in the right half and x 20 in the left, both at height 60 inside the page;
        // an unhandled tap stops the test and prints the handler's error.
        ASSERT_TRUE(shown.handleEvent("tap", {{"x", step > 0 ? 300 : 20}, {"y", 60}}, error))
            << error;
    }
    std::shared_ptr<SMWorkout> distanceGoal(double kilometres) {
        SMWorkOutDAO workouts;
        // A custom-goal workout whose goal is a distance, in the unit set by the fixture.
        auto workout = workouts.createNewWorkoutWithType(stats::kCustomGoalWorkout);
        auto goal = workouts.createCustomGoalObjectWithWorkout(workout);
        goal->setType(SMCustomGoal::kDistanceGoal);
        goal->setValue(kilometres);
        return workout;
    }
    void reopen(std::shared_ptr<SMWorkout> workout = nullptr) {
        // The screen shown is popped first, so only the newly opened one is on the stack.
        navigation->popViewControllerAnimated(false);
        screen = open(std::move(workout));
    }
};

// The kinds of the strip's pages, in order, as names.
std::vector<std::string> pageKinds(const SMSubPanelStrip& strip) {
    std::vector<std::string> kinds;
    for (const auto& panel : strip.panels()) {
        if (dynamic_cast<SMTimerGoalSubPanelView*>(panel.get())) {
            kinds.push_back("goal");
        } else if (auto* history = dynamic_cast<SMTimerHistoricStatsSubPanelView*>(panel.get())) {
            kinds.push_back(
                history->statType() == SMTimerHistoricStatsSubPanelView::kPace ? "pace" : "speed");
        } else if (dynamic_cast<SMTimerSplitsStatsSubPanelView*>(panel.get())) {
            kinds.push_back("splits");
        }
    }
    return kinds;
}

TEST_F(TimerPanelsTest, TheStripShowsOnePageAndTurnsBothWaysAroundTheEnds) {
    EXPECT_EQ(pageKinds(strip()), (std::vector<std::string>{"pace", "speed", "splits"}));
    const struct {
        int step;
        int expectedPage;
    } taps[] = {{1, 1}, {1, 2}, {1, 0}, {-1, 2}, {-1, 1}};
    EXPECT_EQ(strip().currentPage(), 0);
    for (const auto& tap : taps) {
        turn(tap.step);
        EXPECT_EQ(strip().currentPage(), tap.expectedPage);
        // Only the current page is visible; every other page is hidden.
        for (int index = 0; index < 3; ++index)
            EXPECT_EQ(page(index).hidden(), index != tap.expectedPage) << "page " << index;
    }
}

TEST_F(TimerPanelsTest, ThePageIsShownAgainForTheSameTypeButAGoalStartsAtItsOwnPanel) {
    turn(1);
    turn(1);
    ASSERT_EQ(strip().currentPage(), 2);
    reopen();
    // Running reopens on the splits page where it was left.
    EXPECT_EQ(strip().currentPage(), 2) << "the splits again for running";

    // The profile's second type; the assert guards that it really differs from running.
    auto cycling = dao.getActivityTypesListWithProfile(running->parentProfile()).at(1);
    ASSERT_NE(cycling->label(), running->label());
    navigation->popViewControllerAnimated(false);
    // Opened by hand because the configuration needs the other type; recorder is refreshed so
    // later helpers act on this screen.
    screen = std::make_shared<SMMainDashboardVC>(SMActivityConfiguration(cycling, nullptr));
    navigation->pushViewController(screen, false);
    recorder = screen->activityRecorder();
    EXPECT_EQ(strip().currentPage(), 0) << "another type has its own page";

    reopen(distanceGoal(5));
    // The goal page is put first and is the one shown, whatever page was stored.
    EXPECT_EQ(pageKinds(strip()), (std::vector<std::string>{"goal", "pace", "speed", "splits"}));
    EXPECT_EQ(strip().currentPage(), 0);
    turn(1);
    reopen();
    // Reopening without the goal returns to page 2, even though the goal strip was turned to its
    // page 1.
    EXPECT_EQ(strip().currentPage(), 2) << "turning a goal's strip keeps the stored page";
}

TEST_F(TimerPanelsTest, BeforeTheFirstSplitOneRowSaysSoThenNewestFirst) {
    // Page 2 is the splits page of the plain strip listed in the first test.
    auto& splits = dynamic_cast<SMTimerSplitsStatsSubPanelView&>(page(2));
    auto rows = splits.rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].isNoSplit);
    // Turning back from page 0 wraps to the splits page, which brings it into sight so its
    // no-split text is drawn.
    turn(-1);
    EXPECT_TRUE(draws(
        splits, platform::localizedString(SMTimerSplitsStatsSubPanelView::kNoSplitsPart1Key)));
    EXPECT_TRUE(draws(
        splits, platform::localizedString(SMTimerSplitsStatsSubPanelView::kNoSplitsPart2Key)));

    startFromTheScreen();
    const auto drawnBefore = splits.version();
    // 2.1 km at 10 m/s.
    for (int second = 0; second < 210; ++second) {
        move(10);
        advance(1);
    }
    rows = splits.rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(rows[0].isNoSplit);
    EXPECT_EQ(rows[0].splitDistance.value(), "2.00");
    EXPECT_EQ(rows[1].splitDistance.value(), "1.00");
    EXPECT_TRUE(draws(splits, "2.00"));
    EXPECT_EQ(splits.version(), drawnBefore + 2) << "one redraw per new split, none between";
}

TEST_F(TimerPanelsTest, PanelsRedrawOncePerWholeSecondAndAPageOutOfSightNotAtAll) {
    startFromTheScreen();
    // Advancing 1.55 s leaves the clock mid-second, so the following three seconds cross exactly
    // three whole-second marks.
    advance(1.55);
    const auto mainBefore = timer().mainPanelView()->version();
    // Thirty statistics updates over three seconds, standing still: the clock moves three times.
    advance(3);
    EXPECT_EQ(timer().mainPanelView()->version(), mainBefore + 3);
    advance(0.1);
    // Another 0.1 s stays inside the same whole second, so the pace page has nothing new to draw.
    EXPECT_FALSE(page(0).willUpdate()) << "the pace page drew at this second already";

    using Builder = SMStatsStringsBuilder;
    const auto& metrics = recorder->realTimeActivityStats()->usersCurrentMetrics();
    for (int second = 0; second < 8; ++second) {
        move(6);
        advance(1);
    }
    const auto average = Builder::getStatsStringWithStatRef(Builder::kStatAverageSpeed, metrics);
    ASSERT_NE(average.value(), "0.0");
    // While the speed page is hidden it gets no new text, even though the average has changed.
    EXPECT_FALSE(draws(page(1), average.value())) << "the speed page is out of sight";
    turn(1);
    EXPECT_TRUE(draws(page(1), average.value())) << "it draws when it comes into sight";
}

TEST_F(TimerPanelsTest, TheGoalPanelShowsTheTargetTheBarAndWhatIsDoneAndLeft) {
    // Twenty seconds of move(5) reach about a quarter of 0.4 km; the bounds on the percentage
    // leave room for how the stats measure the distance.
    reopen(distanceGoal(0.4));
    startFromTheScreen();
    for (int second = 0; second < 20; ++second) {
        move(5);
        advance(1);
    }
    const auto goal = recorder->realTimeActivityStats()->customGoalRealTimeStats();
    ASSERT_NE(goal, nullptr);
    const int percent = static_cast<int>(goal->percentageComplete());
    ASSERT_GT(percent, 10);
    ASSERT_LT(percent, 40);
    const auto& panel = page(0);
    EXPECT_EQ(panel.title(), "Goal: 0.40 km");
    EXPECT_TRUE(draws(panel, std::to_string(percent) + "%"));
    using Builder = SMStatsStringsBuilder;
    const auto done =
        Builder::getStatsStringWithStatRef(Builder::kStatGoalDistanceCompleted, *goal);
    const auto left =
        Builder::getStatsStringWithStatRef(Builder::kStatGoalDistanceRemaining, *goal);
    // Done and left are separately rounded texts, so their sum may miss 0.40 by about a hundredth.
    EXPECT_NEAR(std::stod(done.value()) + std::stod(left.value()), 0.40, 0.011);
    EXPECT_TRUE(draws(panel, done.value()));
    EXPECT_TRUE(draws(panel, left.value()));
}

TEST_F(TimerPanelsTest, TheEditPanelStepsEachPlaceAndTheTimerShowsTheChoice) {
    auto& view = timer();
    // The info button swaps the main panel for the edit panel, and a second press swaps them back.
    view.infoButton()->press();
    EXPECT_TRUE(view.mainPanelView()->hidden());
    EXPECT_FALSE(view.editPanelView()->hidden());
    // Rows at y 50, 90 and 130 are primary, left and right; a tap in the right half steps forward
    // and one in the left half steps back. The expectations follow the GPS cycle from the default,
    // with left wrapping from the first entry to 4.
    const struct {
        const char* name;
        double x;
        double y;
        SMTimerPanelStatsChoice::Choice expected;
    } taps[] = {
        {"primary forwards", 300, 50, {1, 1, 2}},
        {"left backwards", 20, 90, {1, 0, 2}},
        {"left backwards from the first, to the last", 20, 90, {1, 4, 2}},
        {"right forwards", 300, 130, {1, 4, 9}},
        {"the middle of a row changes nothing", 160, 130, {1, 4, 9}},
        {"the title row changes nothing", 300, 10, {1, 4, 9}},
    };
    const auto drawnBefore = view.editPanelView()->version();
    for (const auto& tap : taps) {
        SCOPED_TRACE(tap.name);
        std::string error;
        ASSERT_TRUE(view.editPanelView()->handleEvent("tap", {{"x", tap.x}, {"y", tap.y}}, error));
        EXPECT_EQ(SMTimerPanelStatsChoice::choiceForActivityType(*running), tap.expected);
    }
    EXPECT_GT(view.editPanelView()->version(), drawnBefore);
    // The edit panel writes each chosen statistic as its label followed by its unit in brackets,
    // checked here for 4, which is now on the left.
    EXPECT_TRUE(draws(*view.editPanelView(),
                      SMStatsStringsBuilder::getStatsStringWithStatRef(4, 0.0f).label() + " (" +
                          SMStatsStringsBuilder::getStatsStringWithStatRef(4, 0.0f).unit() + ")"));

    view.infoButton()->press();
    EXPECT_FALSE(view.mainPanelView()->hidden());
    EXPECT_TRUE(view.editPanelView()->hidden());
    // The main panel shows the three references stored by the taps.
    EXPECT_EQ(view.mainPanelView()->primaryDisplayStatStrings()->statRef(), 1);
    EXPECT_EQ(view.mainPanelView()->leftDisplayStatStrings()->statRef(), 4);
    EXPECT_EQ(view.mainPanelView()->rightDisplayStatStrings()->statRef(), 9);
}

}  // namespace
