/*
 * Checks the recorder's auto-pause observer. When it is on, a timer pauses recording after a set
 * number of seconds without a fix, 30 by default, and closes the current timed segment. After an
 * auto pause, location announcements are counted, and the third is compared with the first to
 * decide whether to resume in a new segment. A pause by the user is left alone, and saving cancels
 * the timer. The fixture switches the preference on before any recorder is made.
 */
#include <gtest/gtest.h>

#include "recorder_test_support.h"

namespace {

using recording_test::RecorderTest;
using State = SMActivityRecorder;

// Every test starts with auto pause on; a test that needs it off must reset the preference before
// startRecording.
class AutoPauseTest : public RecorderTest {
  protected:
    AutoPauseTest() { setPreference(SMDefaults::kAutoPauseOn, "1"); }
    SMAutoPauseObserver& observer() { return recorder->autoPauseObserver(); }
    // An announcement of the fix the manager already holds, as if the receiver had not moved.
    void announceSamePlace() { observer().locationChanged(); }
};

// Each move restarts the countdown, so the pause comes 30 s after the last fix, not after the
// start.
TEST_F(AutoPauseTest, PausesAfterThirtySecondsWithoutAFixAndResumesOnTheThirdAnnouncement) {
    startRecording();
    const auto firstSegment = recorder->currentTimedSegment();
    advance(20);
    move();  // movement: the thirty seconds start again
    advance(29.9);
    EXPECT_EQ(recorder->state(), State::kActivityStateRecording);
    advance(0.1);
    EXPECT_EQ(recorder->state(), State::kActivityStatePaused);
    EXPECT_TRUE(observer().isPausedByAutoPause());
    EXPECT_EQ(firstSegment->state(), State::kActivityStateComplete);
    // The closed segment ends at the moment of the pause, not at the last fix.
    EXPECT_EQ(firstSegment->endTime(), environment.clock().now());

    move();
    // The first announcement after the pause becomes the reference and sets the count to 1.
    EXPECT_EQ(observer().locationCountAfterAutoPause(), 1);
    move();
    EXPECT_EQ(recorder->state(), State::kActivityStatePaused) << "the second is not compared";
    advance(1);
    // This third announcement is compared with the reference. Because it moved, recording resumes.
    move();
    EXPECT_EQ(recorder->state(), State::kActivityStateRecording);
    EXPECT_FALSE(observer().isPausedByAutoPause());
    // Resuming opens a new timed segment instead of reopening the closed one, so the activity now
    // holds two.
    EXPECT_NE(recorder->currentTimedSegment(), firstSegment);
    EXPECT_EQ(recorder->currentActivity()->timedSegments().size(), 2u);
    EXPECT_TRUE(observer().hasPendingTimer());
    advance(30);
    EXPECT_EQ(recorder->state(), State::kActivityStatePaused) << "and pauses again";
}

// When the third announcement shows no movement, it becomes the new reference and the count goes
// back to 1. The next comparison then falls on the fifth announcement overall.
TEST_F(AutoPauseTest, WithoutMovementOnTheThirdTheFifthIsComparedWithTheThird) {
    startRecording();
    advance(30);
    ASSERT_TRUE(observer().isPausedByAutoPause());
    announceSamePlace();  // 1: reference
    announceSamePlace();  // 2
    announceSamePlace();  // 3: no movement, becomes the reference
    EXPECT_EQ(recorder->state(), State::kActivityStatePaused);
    EXPECT_EQ(observer().locationCountAfterAutoPause(), 1);
    move();  // 2: ignored although it moved
    EXPECT_EQ(recorder->state(), State::kActivityStatePaused);
    move();  // 3: compared with the reference
    EXPECT_EQ(recorder->state(), State::kActivityStateRecording);
}

TEST_F(AutoPauseTest, AUserPauseIsNeitherTouchedByTheTimerNorUndoneByMovement) {
    startRecording();
    advance(10);
    recorder->pauseResumeButtonPressed();
    // 10 s recorded plus 25 s paused passes the 30 s, but a user pause is neither marked as an
    // auto pause nor timed.
    advance(25);  // the timer runs out while paused
    EXPECT_FALSE(observer().isPausedByAutoPause());
    EXPECT_FALSE(observer().hasPendingTimer());
    for (int i = 0; i < 5; ++i) move();
    EXPECT_EQ(recorder->state(), State::kActivityStatePaused);
}

// With the switch off no timer runs. Turning it on takes effect at the next resume, which also
// reads the seconds preference.
TEST_F(AutoPauseTest, SwitchedOffNothingPausesAndSwitchedOnTheNextResumeStartsTheTimer) {
    setPreference(SMDefaults::kAutoPauseOn, "0");
    startRecording();
    advance(120);
    EXPECT_EQ(recorder->state(), State::kActivityStateRecording);
    EXPECT_FALSE(observer().hasPendingTimer());

    setPreference(SMDefaults::kAutoPauseOn, "1");
    // The seconds are stored as a real number in text, like the other numeric preferences here.
    setPreference(SMDefaults::kAutoPauseSeconds, "45.000000");
    // The first press pauses and the second resumes; the resume starts the 45 s timer.
    recorder->pauseResumeButtonPressed();
    recorder->pauseResumeButtonPressed();
    advance(44.9);
    EXPECT_EQ(recorder->state(), State::kActivityStateRecording);
    advance(0.1);
    EXPECT_EQ(recorder->state(), State::kActivityStatePaused);
}

TEST_F(AutoPauseTest, SavingStopsTheTimer) {
    startRecording();
    recorder->saveActivityPressed();
    EXPECT_FALSE(observer().hasPendingTimer());
}

}  // namespace
