/*
 * Drives the recording screen through its buttons, stop choices, tabs and workouts, and checks
 * what it shows and the state that the recorder, the stored activities and the navigation stack
 * end in. Every test starts from the screen the fixture pushed. Time and position change only
 * through the fixture's `advance` and `move`. So redraws and whole-second counts can be checked to
 * a fraction of a second.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dashboard/main_dashboard_vc.h"
#include "dashboard/stats_strings_builder.h"
#include "dashboard_test_support.h"
#include "data/work_out_dao.h"
#include "data/workout.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "stats/workout_calculator.h"

namespace {

using namespace dashboard_test;

TEST_F(MainDashboardTest, TheButtonsFollowTheRecorderFromWaitingToPausedAndBack) {
    EXPECT_FALSE(buttons().startButton()->hidden());
    // Start is shown from the outset but stays disabled until `becomeReady`.
    EXPECT_FALSE(buttons().startButton()->enabled()) << "no start before a good fix";
    EXPECT_TRUE(buttons().stopButton()->hidden());
    becomeReady();
    EXPECT_TRUE(buttons().startButton()->enabled());
    EXPECT_EQ(buttons().startButton()->title(),
              platform::localizedString(SMTimerButtonsView::kStartKey));

    buttons().startButton()->press();
    EXPECT_EQ(recorder->state(), State::kActivityStateRecording);
    EXPECT_TRUE(buttons().startButton()->hidden());
    EXPECT_FALSE(buttons().stopButton()->hidden());
    EXPECT_TRUE(buttons().pauseButton()->enabled());
    EXPECT_FALSE(buttons().pauseButton()->hidden());
    EXPECT_TRUE(buttons().resumeButton()->hidden());

    buttons().pauseButton()->press();
    EXPECT_EQ(recorder->state(), State::kActivityStatePaused);
    EXPECT_TRUE(buttons().pauseButton()->hidden());
    EXPECT_FALSE(buttons().resumeButton()->hidden());

    buttons().resumeButton()->press();
    EXPECT_EQ(recorder->state(), State::kActivityStateRecording);
    EXPECT_FALSE(buttons().pauseButton()->hidden());
}

TEST_F(MainDashboardTest, ThePanelIsDrawnWhenTheScreenLoadsAndCountsTheWholeSeconds) {
    EXPECT_GT(timer().mainPanelView()->version(), 0u) << "drawn before any statistics arrive";
    EXPECT_TRUE(
        panelShows("GPS : " + platform::localizedString("dashboard.timer.mainPanel.gps.unknown")));
    startFromTheScreen();
    // 0.95 s is still inside the first whole second.
    advance(0.95);
    EXPECT_TRUE(panelShows("00:00"));
    const auto version = timer().mainPanelView()->version();
    EXPECT_FALSE(timer().mainPanelView()->willUpdate()) << "the same whole second draws nothing";
    // Another 0.1 s crosses into second one: exactly one redraw, so the version goes up by one.
    advance(0.1);
    EXPECT_EQ(timer().mainPanelView()->version(), version + 1);
    EXPECT_TRUE(panelShows("00:01"));
    EXPECT_TRUE(panelShows(platform::localizedString("dashboard.timer.mainPanel.gps.title") +
                           " : " +
                           platform::localizedString("dashboard.timer.mainPanel.gps.excellent")));
}

TEST_F(MainDashboardTest, TheCountdownTakesThePrimaryPlaceUntilTheFirstStatistics) {
    environment.audioOutput().open();
    // The preference value "1" turns the countdown on for the next start.
    setPreference(SMDefaults::kCountdowntimerOn, "1");
    becomeReady();
    buttons().startButton()->press();
    // While the countdown runs, the start button is titled restart.
    EXPECT_EQ(buttons().startButton()->title(),
              platform::localizedString(SMTimerButtonsView::kRestartKey));
    advance(1);
    const auto& panel = *timer().mainPanelView();
    EXPECT_TRUE(panel.countDownTimerOn());
    EXPECT_EQ(panel.countDownTime(), 10);
    ASSERT_TRUE(panel.primaryDisplayStatStrings());
    EXPECT_EQ(panel.primaryDisplayStatStrings()->statRef(),
              SMStatsStringsBuilder::kStatCountDownTime);
    EXPECT_TRUE(panelShows(SMStatsStringsBuilder::getStatsStringWithStatRef(
                               SMStatsStringsBuilder::kStatCountDownTime, 10.0f)
                               .value()));
    advance(10);
    EXPECT_EQ(recorder->state(), State::kActivityStateRecording);
    // The first statistics after the countdown move the total elapsed time into the primary place.
    advance(1);
    EXPECT_FALSE(panel.countDownTimerOn());
    EXPECT_EQ(panel.primaryDisplayStatStrings()->statRef(),
              SMStatsStringsBuilder::kStatTotalElapsedTime);
}

struct StopCase {
    const char* name;
    bool pausedFirst;
};

TEST_F(MainDashboardTest, StopPausesARunningRecordingKeepsAPausedOneAndCancelResumesBoth) {
    // Both cases run on the same screen; cancel in the first leaves it recording, so the second
    // one does not start again.
    for (const auto& each : {StopCase{"recording", false}, StopCase{"paused", true}}) {
        SCOPED_TRACE(each.name);
        if (recorder->state() != State::kActivityStateRecording) startFromTheScreen();
        if (each.pausedFirst) buttons().pauseButton()->press();
        buttons().stopButton()->press();
        // Stop pauses in both cases; a paused recording simply stays paused.
        EXPECT_EQ(recorder->state(), State::kActivityStatePaused);
        auto& sheet = stopChoices();
        EXPECT_EQ(sheet.title(),
                  platform::localizedString(SMRealTimerDashboardVC::kStopOptionsTitleKey));
        EXPECT_EQ(sheet.buttons().size(), 3u);
        // Cancel resumes recording and closes the sheet.
        choose(SMRealTimerDashboardVC::kStopOptionsCancelKey);
        EXPECT_EQ(recorder->state(), State::kActivityStateRecording);
        EXPECT_EQ(Application::shared().frontActionSheet(), nullptr);
    }
}

TEST_F(MainDashboardTest, DiscardAsksFirstNoOffersTheChoicesAgainAndYesDeletesTheActivity) {
    startFromTheScreen();
    move(50);
    advance(2);
    const auto activity = recorder->currentActivity();
    ASSERT_NE(activity, nullptr);
    buttons().stopButton()->press();
    choose(SMRealTimerDashboardVC::kStopOptionsDiscardKey);
    // Index 0 answers no; the recording stays paused with its activity.
    answerDiscard(0);
    EXPECT_EQ(recorder->currentActivity(), activity) << "no keeps everything";
    EXPECT_EQ(recorder->state(), State::kActivityStatePaused);

    // No shows the stop choices again, so discard is chosen without pressing stop.
    choose(SMRealTimerDashboardVC::kStopOptionsDiscardKey);
    answerDiscard(SMRealTimerDashboardVC::kDeleteAlertYesIndex);
    EXPECT_EQ(recorder->currentActivity(), nullptr);
    EXPECT_TRUE(dao.getActivitiesListWithError(nullptr, true).empty());
    // The screen stays on top: no details screen is pushed for a discarded run.
    EXPECT_EQ(&navigation->topViewController(), screen.get()) << "no details of a discarded run";
}

TEST_F(MainDashboardTest, SavingFinishesTheActivityAndShowsItsSummaryOnce) {
    startFromTheScreen();
    // Twenty seconds, moving 5 each second.
    for (int i = 0; i < 20; ++i) {
        advance(1);
        move(5);
    }
    buttons().stopButton()->press();
    choose(SMRealTimerDashboardVC::kStopOptionsSaveKey);
    const auto saved = dao.getActivitiesListWithError(nullptr, false);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved.front()->state(), State::kActivityStateComplete);
    // Root, dashboard and details: three screens.
    ASSERT_EQ(navigation->viewControllers().size(), 3u) << "one details screen";
    auto* details = dynamic_cast<SMActivityDetailsView*>(&navigation->topViewController());
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->selectedActivity(), saved.front());
    ASSERT_TRUE(details->rightButton()) << "a way home right after a recording";
    EXPECT_EQ(details->rightButton()->title, SMActivityDetailsView::kHomeButtonTitle);
    EXPECT_TRUE(details->hidesBackButton()) << "no way back into the finished recording";

    // Asking for the details screen again pushes nothing more.
    environment.environment().notifications->post(kGoToActivityDetailScreenNotification);
    EXPECT_EQ(navigation->viewControllers().size(), 3u)
        << "a screen behind the details pushes nothing more";
}

TEST_F(MainDashboardTest, APlainRecordingHasTimerMusicAndMapAndRecordsOnBehindAnotherTab) {
    EXPECT_EQ(screen->tabTags(),
              (std::vector<int>{SMMainDashboardVC::kTabTimer, SMMainDashboardVC::kTabMusic,
                                SMMainDashboardVC::kTabMap}));
    EXPECT_EQ(screen->title(), SMMainDashboardVC::kTimerTitle);
    startFromTheScreen();
    std::string error;
    // Selecting index 1 switches to music; the timer view is gone, yet recording goes on.
    ASSERT_TRUE(screen->tabBar()->handleEvent("select", {{"index", 1}}, error)) << error;
    EXPECT_EQ(screen->title(), SMMainDashboardVC::kMusicTitle);
    EXPECT_EQ(screen->currentTabBarState(), SMMainDashboardVC::kTabMusic);
    EXPECT_EQ(screen->timerView(), nullptr);
    advance(3);
    EXPECT_EQ(recorder->state(), State::kActivityStateRecording);

    // Back on the timer tab, a new timer view shows the state as it now is: running for 3 s.
    ASSERT_TRUE(screen->tabBar()->handleEvent("select", {{"index", 0}}, error)) << error;
    EXPECT_EQ(screen->title(), SMMainDashboardVC::kTimerTitle);
    ASSERT_NE(screen->timerView(), nullptr);
    EXPECT_FALSE(buttons().stopButton()->hidden()) << "the new timer shows the running state";
    EXPECT_TRUE(panelShows("00:03"));
}

struct WorkoutTabsCase {
    const char* name;
    std::int64_t workoutType;  // -1: no workout
    bool training;
};

TEST_F(MainDashboardTest, AnIntervalTrainingAddsTheTrainingTabAndAGoalDoesNot) {
    const WorkoutTabsCase cases[] = {
        {"no workout", -1, false},
        {"interval training", stats::kIntervalTrainingWorkout, true},
        {"goal", stats::kCustomGoalWorkout, false},
    };
    SMWorkOutDAO workouts;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        std::shared_ptr<SMWorkout> workout;
        // A workout is created for each case but the first, then its interval or goal object.
        if (each.workoutType >= 0) workout = workouts.createNewWorkoutWithType(each.workoutType);
        if (each.workoutType == stats::kIntervalTrainingWorkout)
            workouts.createIntervalObjectWithWorkout(workout, false);
        if (each.workoutType == stats::kCustomGoalWorkout)
            workouts.createCustomGoalObjectWithWorkout(workout);
        auto withWorkout = open(workout);
        const auto& tags = withWorkout->tabTags();
        EXPECT_EQ(tags.size(), each.training ? 4u : 3u);
        EXPECT_EQ(tags.back() == SMMainDashboardVC::kTabTraining, each.training);
        // Each case's screen is popped so the next one is pushed straight over the root.
        navigation->popViewControllerAnimated(false);
    }
}

TEST_F(MainDashboardTest, AGoalReachedSavesAndShowsTheSummary) {
    SMWorkOutDAO workouts;
    auto workout = workouts.createNewWorkoutWithType(stats::kCustomGoalWorkout);
    auto goal = workouts.createCustomGoalObjectWithWorkout(workout);
    goal->setType(SMCustomGoal::kDistanceGoal);
    goal->setValue(0.1);
    // The fixture's screen is popped so the one with the goal replaces it.
    navigation->popViewControllerAnimated(false);
    screen = open(workout);
    startFromTheScreen();
    // At most 12 steps of 10; the loop ends early once the goal stops recording.
    for (int i = 0; i < 12 && recorder->state() == State::kActivityStateRecording; ++i) {
        move(10);
        advance(1);
    }
    EXPECT_NE(recorder->state(), State::kActivityStateRecording) << "the goal ended it";
    const auto saved = dao.getActivitiesListWithError(nullptr, false);
    ASSERT_EQ(saved.size(), 1u);
    auto* details = dynamic_cast<SMActivityDetailsView*>(&navigation->topViewController());
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->selectedActivity(), saved.front());
}

TEST_F(MainDashboardTest, LeavingTheScreenMidRecordingKeepsTheActivityPausedForLater) {
    startFromTheScreen();
    move(20);
    advance(2);
    const auto activity = recorder->currentActivity();
    navigation->popViewControllerAnimated(false);
    screen.reset();
    // A count of one means the test alone holds the recorder: the popped screen released its own.
    ASSERT_EQ(recorder.use_count(), 1) << "the screen owned the recorder";
    recorder.reset();
    // Checked after the last reference is dropped: the activity is paused, and the manager no
    // longer records positions.
    EXPECT_EQ(activity->state(), State::kActivityStatePaused);
    EXPECT_FALSE(manager->recording()) << "no positions go into an activity no screen shows";
}

}  // namespace
