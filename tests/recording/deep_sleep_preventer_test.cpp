/*
 * Checks the deep sleep preventer's audio handling. Setup puts the shared audio session in media
 * playback that mixes with other audio, activates it and opens the silent output with its first
 * context. Changing the audio dip deactivates the session and repeats the setup with a new
 * context. An interruption deactivates the session and suspends output until it ends, and then the
 * same context is resumed. The interrupted state does not survive a fresh test environment.
 */
#include "recording/deep_sleep_preventer.h"

#include <gtest/gtest.h>

#include "platform/test_environment.h"

namespace {

using Category = platform::AudioSession::Category;

class DeepSleepPreventerTest : public testing::Test {
protected:
    // session_ and output_ are declared after test_, so they bind to this test's environment.
    platform::TestEnvironment test_;
    platform::AudioSession& session_ = *platform::env().audioSession;
    platform::SilentAudioOutput& output_ = test_.audioOutput();
};

TEST_F(DeepSleepPreventerTest, SetUpMakesBackgroundSoundThatMixesWithMusic) {
    DeepSleepPreventer::setUpAudioSession(false);
    EXPECT_TRUE(session_.isInitialized());
    EXPECT_EQ(session_.category(), Category::MediaPlayback);
    EXPECT_TRUE(session_.mixesWithOthers());
    EXPECT_TRUE(session_.isActive());
    EXPECT_TRUE(output_.isOpen());
    EXPECT_EQ(output_.contextGeneration(), 1u);
}

TEST_F(DeepSleepPreventerTest, ChangingTheMusicDipSetsEverythingUpAgainWithANewContext) {
    DeepSleepPreventer::setUpAudioSession(false);
    DeepSleepPreventer::setAudioDipWithValue(true);
    // Exactly one deactivation comes before the session is set up again.
    EXPECT_EQ(session_.deactivationCount(), 1);
    EXPECT_TRUE(session_.isActive());
    EXPECT_TRUE(output_.isOpen());
    EXPECT_EQ(output_.contextGeneration(), 2u);
}

TEST_F(DeepSleepPreventerTest, AnInterruptionSuspendsSoundUntilItEnds) {
    DeepSleepPreventer::setUpAudioSession(false);
    session_.interrupt(platform::AudioSession::kBeginInterruption);
    EXPECT_FALSE(session_.isActive());
    EXPECT_TRUE(output_.isSuspended());
    EXPECT_TRUE(DeepSleepPreventer::isInterrupted());

    session_.interrupt(platform::AudioSession::kEndInterruption);
    EXPECT_TRUE(session_.isActive());
    EXPECT_FALSE(output_.isSuspended());
    EXPECT_FALSE(DeepSleepPreventer::isInterrupted());
    EXPECT_EQ(output_.contextGeneration(), 1u)
        << "the saved context is made current again, not replaced";
}

// Coming to the foreground resumes only after an interruption. A session deactivated by other
// means stays inactive.
TEST_F(DeepSleepPreventerTest, ComingBackWithoutAnInterruptionChangesNothing) {
    DeepSleepPreventer::setUpAudioSession(false);
    session_.setActive(false);
    DeepSleepPreventer::applicationEnteredForground();
    EXPECT_FALSE(session_.isActive());
    EXPECT_FALSE(output_.isSuspended());
}

TEST_F(DeepSleepPreventerTest, TheInterruptedFlagDoesNotOutliveTheEnvironment) {
    DeepSleepPreventer::setUpAudioSession(false);
    session_.interrupt(platform::AudioSession::kBeginInterruption);
    // A second environment clears the flag even while the first is still alive.
    platform::TestEnvironment next;
    EXPECT_FALSE(DeepSleepPreventer::isInterrupted());
}

}  // namespace
