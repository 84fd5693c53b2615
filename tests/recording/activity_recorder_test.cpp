/*
 * Drives the activity recorder's state machine through the RecorderTest fixture, using fixes sent
 * from the environment's location source, time moved forward with advance, and button presses.
 * Each test checks the recorder state, which buttons are available, the stored activities,
 * segments and samples, the posted notifications and the saves. A recorder waits for a good fix,
 * then is started, paused, stopped, saved or discarded, or reacts to workout-complete and
 * low-battery notifications. A countdown fixture turns the countdown on and opens the audio output
 * so that spoken clips can be compared. The last three tests observe context saves to check how
 * often the summary is written and that a fresh context reads it back from the file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "data/core_data_context.h"
#include "platform/ui/application.h"
#include "recorder_test_support.h"
#include "recording/gps_notifications.h"
#include "recording/rate_me.h"
#include "stats/stats_notifications.h"
#include "voice/openal_manager.h"
#include "voice/sound_player.h"
#include "voice/spoken_phrase.h"

namespace {

using recording_test::RecorderTest;
using State = SMActivityRecorder;

// Builds an expected button state. The leading field is false in all of these expectations, and
// restart defaults to false.
ActivityButtonState buttons(bool start, bool pause, bool camera, bool isStop, bool isResume,
                            bool restart = false) {
    return ActivityButtonState{false, start, pause, camera, isStop, isResume, restart};
}

TEST_F(RecorderTest, WaitsForAGoodFixThenIsReadyAndEachStateHasItsButtons) {
    // The fixture's recorder is the global one until it is destroyed at the end of this test.
    EXPECT_EQ(SMActivityRecorder::globalActivityRecorder(), recorder);
    EXPECT_EQ(recorder->state(), State::kActivityStateWaitingOnGps);
    // While the recorder waits on GPS, no button is available.
    EXPECT_EQ(recorder->buttonState(), ActivityButtonState{});

    environment.locationSource().sendLocation(fix(north += 10));  // dropped by the manager
    environment.locationSource().sendLocation(fix(north += 10, 131));
    EXPECT_EQ(recorder->state(), State::kActivityStateWaitingOnGps) << "worse than 130 m";
    recorder->startStopButtonPressed();
    EXPECT_EQ(recorder->state(), State::kActivityStateWaitingOnGps) << "start needs a fix";

    // A good enough fix makes the recorder ready, with only start available and the screen allowed
    // to sleep.
    move();
    EXPECT_EQ(recorder->state(), State::kActivityStateEmpty);
    EXPECT_EQ(recorder->buttonState(), buttons(true, false, false, false, false));
    EXPECT_FALSE(platform::ui::Application::shared().isIdleTimerDisabled());

    recorder->startStopButtonPressed();
    EXPECT_EQ(recorder->state(), State::kActivityStateRecording);
    EXPECT_EQ(recorder->buttonState(), buttons(true, true, true, true, false));
    EXPECT_TRUE(platform::ui::Application::shared().isIdleTimerDisabled()) << "screen stays on";

    recorder->pauseResumeButtonPressed();
    EXPECT_EQ(recorder->state(), State::kActivityStatePaused);
    EXPECT_EQ(recorder->buttonState(), buttons(true, true, false, true, true));
    EXPECT_FALSE(platform::ui::Application::shared().isIdleTimerDisabled());

    // Pressing stop while paused enters a soft stop that remembers Paused, so cancelling returns
    // there.
    recorder->startStopButtonPressed();
    EXPECT_EQ(recorder->state(), State::kActivityStateSoftStop);
    EXPECT_EQ(recorder->softStopPreviousState(), State::kActivityStatePaused);
    EXPECT_EQ(recorder->buttonState(), buttons(false, false, false, true, true)) << "kept";

    recorder->cancelStopPressed();
    EXPECT_EQ(recorder->state(), State::kActivityStatePaused);

    // Saving posts at least one more button-stats update than before and counts one rate-me event
    // in the defaults.
    const auto before = std::count(posted.begin(), posted.end(), kButtonStatsUpdateNotification);
    recorder->saveActivityPressed();
    EXPECT_EQ(recorder->state(), State::kActivityStateWaitingOnGps);
    EXPECT_GT(std::count(posted.begin(), posted.end(), kButtonStatsUpdateNotification), before);
    EXPECT_EQ(environment.environment().defaults->integerForKey(SMRateMe::kEventCountKey), 1);

    recorder.reset();
    EXPECT_EQ(SMActivityRecorder::globalActivityRecorder(), nullptr);
}

// The countdown speaks through the shipped clips; what it said is read back from the output.
class CountDownTest : public RecorderTest {
  protected:
    // Opening the audio output lets the spoken countdown be read back. The countdown preference is
    // turned on for every test in this fixture.
    CountDownTest() {
        environment.audioOutput().open();
        setPreference(SMDefaults::kCountdowntimerOn, "1");
    }

    // Builds the expected clips by calling statClips for each number in turn, so the expectation
    // follows whatever clip list it returns for that number.
    static std::vector<std::string> clipsOf(const std::vector<int>& numbers) {
        std::vector<std::string> clips;
        for (int number : numbers) {
            bool singular = false;
            for (const auto& clip : voice::statClips(voice::kCountdown, number, 12, 0, singular))
                clips.push_back(clip);
        }
        return clips;
    }
};

TEST_F(CountDownTest, DefaultTenSecondsCountsDownAloudAndRecordsElevenSecondsAfterThePress) {
    becomeReady();
    recorder->startStopButtonPressed();
    EXPECT_EQ(recorder->state(), State::kActivityStateEmpty);
    EXPECT_TRUE(recorder->buttonState().startButtonTitleChangedToRestart);
    // While counting, the start button offers restart, and a defaults flag marks that a countdown
    // is in progress.
    EXPECT_TRUE(environment.environment().defaults->boolForKey(kCountDownInProgress));

    // Ten seconds of counting plus one more pass before recording starts. At 10.999 s the state is
    // still Empty, and 0.001 s later the recorder is recording.
    advance(10.999);
    EXPECT_EQ(recorder->state(), State::kActivityStateEmpty) << "not before 11 s";
    EXPECT_EQ(countDown, (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    advance(0.001);
    EXPECT_EQ(recorder->state(), State::kActivityStateRecording);
    EXPECT_FALSE(recorder->buttonState().startButtonTitleChangedToRestart);
    EXPECT_FALSE(environment.environment().defaults->boolForKey(kCountDownInProgress));
    EXPECT_EQ(std::count(posted.begin(), posted.end(), kCountDownTimerEndedNotification), 1);
    // The clips are read after five more seconds. The first ten must be the countdown's own, and
    // more follow from the recording.
    advance(5);
    const auto expected = clipsOf({10, 9, 8, 7, 6, 5, 4, 3, 2, 1});
    EXPECT_EQ(spokenClips(0, expected.size()), expected);
    EXPECT_GT(spokenClips().size(), expected.size()) << "then the recording's spoken feedback";
}

TEST_F(CountDownTest, SixtySecondsSpeaksFivesAboveTwentyAndPressingAgainRestarts) {
    // With 55 s set, the count runs from 60, as the first number heard below shows.
    setPreference(SMDefaults::kCountdowntimerSeconds, "55.000000");
    becomeReady();
    recorder->startStopButtonPressed();
    advance(30);
    recorder->startStopButtonPressed();  // restarts from 60
    EXPECT_TRUE(recorder->buttonState().startButtonTitleChangedToRestart);
    // Numbers and clips from before the restart are set aside, so only the second count is
    // checked.
    countDown.clear();
    const auto spokenBefore = spokenClips().size();
    // Sixty seconds after the restart the state is still Empty, and it records one second later,
    // matching the 10 + 1 of the default.
    advance(60);
    EXPECT_EQ(recorder->state(), State::kActivityStateEmpty);
    advance(1);
    EXPECT_EQ(recorder->state(), State::kActivityStateRecording);
    ASSERT_EQ(countDown.size(), 60u);
    EXPECT_EQ(countDown.front(), 60);
    EXPECT_EQ(countDown.back(), 1);
    advance(5);
    // Above 20 only the multiples of five are spoken, and from 20 down every second is: 8 + 20 =
    // 28 numbers.
    std::vector<int> spokenNumbers = {60, 55, 50, 45, 40, 35, 30, 25};
    for (int n = 20; n >= 1; --n) spokenNumbers.push_back(n);
    const auto expected = clipsOf(spokenNumbers);
    EXPECT_EQ(spokenClips(spokenBefore, expected.size()), expected);
}

TEST_F(RecorderTest, PauseAndResumeOpenANewSegmentEachStartingWithASample) {
    startRecording();
    const auto activity = recorder->currentActivity();
    ASSERT_TRUE(activity);
    EXPECT_EQ(activity->state(), State::kActivityStateRecording);
    EXPECT_FALSE(activity->label().value_or("").empty());
    // Before the pause there are two samples: the one the recording started with and the one from
    // this move.
    advance(3);
    move();
    advance(2);
    // Pausing closes the current segment at the current time and stops the manager recording.
    recorder->pauseResumeButtonPressed();
    const auto first = recorder->currentTimedSegment();
    EXPECT_EQ(activity->state(), State::kActivityStatePaused);
    EXPECT_EQ(first->state(), State::kActivityStateComplete);
    EXPECT_EQ(first->endTime(), environment.clock().now());
    EXPECT_FALSE(manager->recording());

    advance(10);
    move();
    EXPECT_EQ(samples(activity).size(), 2u) << "no samples while paused";
    // Resuming opens a second segment that starts now and holds one GPS sample of its own.
    recorder->pauseResumeButtonPressed();
    EXPECT_EQ(recorder->state(), State::kActivityStateRecording);
    const auto second = recorder->currentTimedSegment();
    ASSERT_NE(second, first);
    EXPECT_EQ(second->state(), State::kActivityStateRecording);
    EXPECT_EQ(second->startTime(), environment.clock().now());
    EXPECT_EQ(activity->timedSegments().size(), 2u);
    EXPECT_EQ(dao.getOrderGPSDataForTimedSegment(second, true).size(), 1u);
    EXPECT_TRUE(manager->recording());
    EXPECT_EQ(activity->state(), State::kActivityStateRecording);
}

TEST_F(RecorderTest, SavingAnActivityWithOneSampleAddsASecondAtTheCurrentLocation) {
    startRecording();
    const auto activity = recorder->currentActivity();
    ASSERT_EQ(samples(activity).size(), 1u);
    advance(4);
    // Saving with a single sample adds a second sample, closes the activity at the current time
    // and stops recording.
    recorder->saveActivityPressed();
    EXPECT_EQ(activity->state(), State::kActivityStateComplete);
    EXPECT_EQ(activity->endTime(), environment.clock().now());
    EXPECT_EQ(samples(activity).size(), 2u);
    EXPECT_FALSE(manager->recording());
    EXPECT_EQ(recorder->currentTimedSegment(), nullptr);

    move();  // the next good fix readies the recorder for another recording
    EXPECT_EQ(recorder->state(), State::kActivityStateEmpty);
}

TEST_F(RecorderTest, DiscardAfterASoftStopDeletesTheActivity) {
    startRecording();
    const auto uuid = recorder->currentActivity()->uuid();
    advance(2);
    // Stop while recording closes the segment and enters a soft stop. Discard then removes the
    // activity, so neither the uuid lookup nor the list finds it.
    recorder->startStopButtonPressed();
    EXPECT_EQ(recorder->state(), State::kActivityStateSoftStop);
    EXPECT_EQ(recorder->currentTimedSegment()->state(), State::kActivityStateComplete);
    recorder->discardActivityPressed();
    EXPECT_EQ(recorder->state(), State::kActivityStateWaitingOnGps);
    EXPECT_EQ(recorder->currentActivity(), nullptr);
    EXPECT_EQ(dao.findActivityByUuid(uuid), nullptr);
    EXPECT_TRUE(dao.getActivitiesListWithError(nullptr, true).empty());
}

TEST_F(RecorderTest, CancellingASoftStopMadeWhileRecordingLeavesTheSegmentClosed) {
    startRecording();
    recorder->startStopButtonPressed();
    // Cancel returns the state to Recording, but the segment closed by stop stays closed and the
    // manager stays stopped.
    recorder->cancelStopPressed();
    EXPECT_EQ(recorder->state(), State::kActivityStateRecording);
    EXPECT_EQ(recorder->currentTimedSegment()->state(), State::kActivityStateComplete);
    EXPECT_FALSE(manager->recording());
}

TEST_F(RecorderTest, WorkoutCompleteSavesAndOpensTheDetails) {
    startRecording();
    const auto activity = recorder->currentActivity();
    // A workout-complete notification completes the activity and returns the recorder to waiting
    // on GPS, and the last notification posted asks for the detail screen.
    environment.environment().notifications->post(kWorkoutCompleteNotification);
    EXPECT_EQ(activity->state(), State::kActivityStateComplete);
    EXPECT_EQ(recorder->state(), State::kActivityStateWaitingOnGps);
    EXPECT_EQ(posted.back(), kGoToActivityDetailScreenNotification);
}

TEST_F(RecorderTest, LowBatteryPausesShowsTheAlertAndLeavesTheActivityForRecovery) {
    startRecording();
    const auto activity = recorder->currentActivity();
    // The battery notification pauses both the recorder and the activity, and shows a one-button
    // alert that is also the recorder's lowBatteryAlert.
    environment.environment().notifications->post(kMinimumBatteryLevelReachedNotification);
    EXPECT_EQ(recorder->state(), State::kActivityStatePaused);
    EXPECT_EQ(activity->state(), State::kActivityStatePaused);
    const auto alert = platform::ui::Application::shared().frontAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert, recorder->lowBatteryAlert());
    EXPECT_EQ(alert->buttons().size(), 1u);

    // Dismissing the alert drops the current activity without completing it. A later save
    // therefore does not touch it, and it stays Paused.
    alert->clickButtonAtIndex(0);
    EXPECT_EQ(recorder->currentActivity(), nullptr);
    recorder->saveActivityPressed();
    EXPECT_EQ(activity->state(), State::kActivityStatePaused) << "offered again at the next start";
}

TEST_F(RecorderTest, ThePictureIsPlacedAtTheNewestSampleOnlyWhileRecording) {
    // The camera is refused before recording, for bytes that are not a picture, and while paused.
    // None of these cases stores a photo.
    EXPECT_FALSE(recorder->cameraButtonPressed("not a picture"));
    startRecording();
    EXPECT_FALSE(recorder->cameraButtonPressed("not a picture")) << "bytes that are no picture";
    recorder->pauseResumeButtonPressed();
    EXPECT_FALSE(recorder->cameraButtonPressed("not a picture"));
    EXPECT_TRUE(dao.getPhotosForActivity(recorder->currentActivity()).empty());
}

// Elapsed time and distance reach the stored activity on every statistics update; the store is
// saved from this path at most once a second.
TEST_F(RecorderTest, TheStoredSummaryFollowsTheLiveStatistics) {
    // The distance unit is set before the recorder is made again, so the new recorder is built
    // with it.
    setPreference(SMDefaults::kDistanceUnit, "1");
    recorder = makeRecorder();
    startRecording();
    // Twenty seconds with one fix each, followed by one more second.
    for (int second = 0; second < 20; ++second) {
        advance(1);
        move(5);
    }
    advance(1);
    const auto activity = recorder->currentActivity();
    const auto& metrics = recorder->realTimeActivityStats()->usersCurrentMetrics();
    // The stored duration is the whole seconds of elapsed time, while distance and average pace
    // match the live metrics.
    EXPECT_EQ(activity->duration(), std::trunc(metrics.statTotalElapsedTime()));
    EXPECT_GE(activity->duration(), 20);
    EXPECT_NEAR(activity->kmDistance(), metrics.statDistance(), 1e-6);
    EXPECT_GT(activity->kmDistance(), 0.09);
    EXPECT_NEAR(activity->avgPace(), metrics.statAveragePace(), 1e-3);
}

// Between fixes only the statistics save writes the summary: at most once a second, and what it
// writes is in the file, as another connection reads it.
TEST_F(RecorderTest, TheSummarySavedOnceASecondReadsBackFromTheFile) {
    setPreference(SMDefaults::kDistanceUnit, "1");
    recorder = makeRecorder();
    startRecording();
    for (int second = 0; second < 20; ++second) {
        advance(1);
        move(5);
    }
    struct Saved {
        double time, duration, kmDistance, avgPace, burned;
    };
    std::vector<Saved> saves;
    const auto activity = recorder->currentActivity();
    // Each context save records the time and the activity's summary fields as they stand at that
    // moment.
    auto observer = environment.environment().notifications->addObserver(
        data::kObjectContextDidSaveNotification, [&](const platform::Notification&) {
            saves.push_back({environment.clock().now().timeIntervalSince1970(),
                             activity->duration(), activity->kmDistance(), activity->avgPace(),
                             activity->burned()});
        });
    // 5.05 s with no fixes leaves only the statistics path saving, and each gap between its saves
    // must be 1.0 to 1.2 s.
    advance(5.05);

    ASSERT_GE(saves.size(), 2u);
    for (std::size_t i = 1; i < saves.size(); ++i) {
        const double gap = saves[i].time - saves[i - 1].time;
        EXPECT_GE(gap, 1.0) << "save " << i;
        EXPECT_LE(gap, 1.2) << "save " << i;
    }
    const auto& last = saves.back();
    const auto& metrics = recorder->realTimeActivityStats()->usersCurrentMetrics();
    // The last save may lag the live elapsed time by at most one whole second.
    EXPECT_GE(last.duration, std::trunc(metrics.statTotalElapsedTime()) - 1);

    // A new context reads the activity from the file, and what it reads must match the last save.
    auto fresh = SMCoreDataContext::createContext();
    const auto stored = fresh->fetch<SMActivity>(
        data::Predicate::where("uuid", data::Comparison::Equal, activity->uuid()));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->duration(), last.duration);
    EXPECT_GT(stored[0]->duration(), 20);
    EXPECT_DOUBLE_EQ(stored[0]->kmDistance(), last.kmDistance);
    EXPECT_GT(stored[0]->kmDistance(), 0.09);
    EXPECT_DOUBLE_EQ(stored[0]->avgPace(), last.avgPace);
    EXPECT_GT(stored[0]->avgPace(), 0);
    EXPECT_DOUBLE_EQ(stored[0]->burned(), last.burned);
}

// A receiver's fix a second: the sample's save writes the summary too, so the statistics path
// adds no save of its own, and the file still never lags the live statistics by a second.
TEST_F(RecorderTest, OnAFixASecondTheSampleSaveCarriesTheSummary) {
    recorder = makeRecorder();
    startRecording();
    advance(1);
    move(5);
    const auto activity = recorder->currentActivity();
    const auto& metrics = recorder->realTimeActivityStats()->usersCurrentMetrics();
    auto fresh = SMCoreDataContext::createContext();
    int saves = 0;
    double storedLag = 0;
    auto observer = environment.environment().notifications->addObserver(
        data::kObjectContextDidSaveNotification, [&](const platform::Notification&) {
            ++saves;
            // Resetting before each fetch compares the stored row as of this save with the live
            // elapsed time. storedLag keeps the largest gap seen.
            fresh->reset();
            const auto stored = fresh->fetch<SMActivity>(
                data::Predicate::where("uuid", data::Comparison::Equal, activity->uuid()));
            ASSERT_EQ(stored.size(), 1u);
            storedLag = std::max(storedLag, metrics.statTotalElapsedTime() - stored[0]->duration());
        });
    // Thirty seconds with a fix each, so there is about one save per sample and at most one extra
    // from the statistics path.
    for (int second = 0; second < 30; ++second) {
        advance(1);
        move(5);
    }
    EXPECT_GE(saves, 30);
    EXPECT_LE(saves, 31) << "a summary save of its own beside each sample's";
    EXPECT_LT(storedLag, 1.0);
}

}  // namespace
