/*
 * Checks the battery watcher. Every kCheckInterval on the test loop it compares the battery level
 * with the chosen saving percentage from the current profile. If saving is on and the level is at
 * or below that percentage, it posts kMinimumBatteryLevelReachedNotification. It posts once per
 * fall: a check above the threshold, or turning the switch off and on, lets it post again.
 * Destroying the watcher takes its check off the loop.
 */
#include "recording/battery_watcher.h"

#include <gtest/gtest.h>

#include "current_profile.h"
#include "platform/test_environment.h"
#include "recording/battery_saving_settings.h"
#include "voice/profile_preference.h"

namespace {

using recording_test::makeCurrentProfile;

class BatteryWatcherTest : public testing::Test {
protected:
    BatteryWatcherTest() {
        // Monitoring must be on, or the battery reports no level and nothing is posted.
        test_.battery().setMonitoringEnabled(true);
        EXPECT_TRUE(makeCurrentProfile());
    }

    // Advances the loop exactly one interval, so the watcher makes one more check.
    void check() { test_.loop().fastForwardBy(SMBatteryWatcher::kCheckInterval); }

    platform::TestEnvironment test_;
    int posted_ = 0;
    // Members are initialised in declaration order, so test_ already exists when the observer is
    // registered with its notification centre.
    platform::ObserverToken observer_ = platform::env().notifications->addObserver(
        kMinimumBatteryLevelReachedNotification, [this](const auto&) { ++posted_; });
};

TEST_F(BatteryWatcherTest, PostsWhenTheLevelReachesTheChosenPercentageWhileSavingIsOn) {
    // The cases cover both edges. A level equal to the percentage (0.10 against 10) posts. An
    // unreadable percentage falls back to 10, so 0.09 posts. "1 please" does not read as on.
    struct Case {
        const char* what;
        const char* on;
        const char* percentage;
        float level;
        bool posts;
    } const cases[] = {
        {"at the percentage", "1", "10", 0.10f, true},
        {"below it", "1", "10.000000", 0.05f, true},
        {"just above it", "1", "10", 0.11f, false},
        {"a higher choice", "1", "25.000000", 0.25f, true},
        {"saving off", "0", "10", 0.05f, false},
        {"level unknown", "1", "10", -1.0f, false},
        {"unreadable percentage falls back to 10", "1", "many", 0.09f, true},
        {"unreadable switch is off", "1 please", "10", 0.05f, false},
    };
    for (const auto& c : cases) {
        test_.battery().setLevel(c.level);
        ASSERT_TRUE(voice::setCurrentProfilePreference(voice::kBatterySavingOn, c.on));
        ASSERT_TRUE(
            voice::setCurrentProfilePreference(voice::kBatterySavingPercentage, c.percentage));
        // Each case builds a fresh watcher and resets the count, so one case's post cannot leak
        // into the next.
        posted_ = 0;
        SMBatteryWatcher watcher;
        // The first check comes one full interval after construction, not at once.
        test_.loop().fastForwardBy(SMBatteryWatcher::kCheckInterval - 0.001);
        EXPECT_EQ(posted_, 0) << c.what << ": not before the first check";
        test_.loop().fastForwardBy(0.001);
        EXPECT_EQ(posted_, c.posts ? 1 : 0) << c.what;
    }
}

TEST_F(BatteryWatcherTest, PostsOncePerFallUntilChargedOrSwitchedAgain) {
    SMBatterySavingSettings::setSavingOn(true);
    SMBatteryWatcher watcher;
    test_.battery().setLevel(0.08f);
    check();
    check();
    check();
    // Three checks while low give one post.
    EXPECT_EQ(posted_, 1) << "a low battery is told once";

    test_.battery().setLevel(0.5f);
    check();
    test_.battery().setLevel(0.07f);
    check();
    EXPECT_EQ(posted_, 2) << "charged and low again";

    SMBatterySavingSettings::setSavingOn(false);
    check();
    SMBatterySavingSettings::setSavingOn(true);
    check();
    // Turning the switch off and on while still low allows one more post.
    EXPECT_EQ(posted_, 3) << "switched off and on while low";
}

TEST_F(BatteryWatcherTest, StopsCheckingWhenDestroyed) {
    SMBatterySavingSettings::setSavingOn(true);
    test_.battery().setLevel(0.01f);
    { SMBatteryWatcher watcher; }
    check();
    EXPECT_EQ(posted_, 0);
    // The destroyed watcher leaves no pending task on the loop.
    EXPECT_EQ(test_.loop().pendingTaskCount(), 0u);
}

}  // namespace
