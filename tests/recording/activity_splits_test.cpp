/*
 * Checks how the recorder cuts distance splits while an activity is being recorded. Each test
 * feeds it fixes through move and time through advance. It then reads the splits back from the
 * store by unit, where 1 is kilometres and 0 is miles, and compares them with the recorder's split
 * counters and the live metrics. The unit preference is set before the recorder is built, so
 * recordIn must run before any move or advance.
 */
#include <gtest/gtest.h>

#include "recorder_test_support.h"
#include "stats/stats_notifications.h"
#include "stats/unit_factors.h"

namespace {

using recording_test::RecorderTest;

class SplitsTest : public RecorderTest {
  protected:
    // A recorder for a user of `distanceUnit`, recording from a fix at `north`.
    void recordIn(const char* distanceUnit) {
        // The preference is set before makeRecorder, so it is already in the store when the
        // recorder is built.
        setPreference(SMDefaults::kDistanceUnit, distanceUnit);
        recorder = makeRecorder();
        startRecording();
        activity = recorder->currentActivity();
    }
    // Keeps only splits of one unit, in the store's order with the true flag; the tests rely on
    // index 0 being the first split cut.
    std::vector<std::shared_ptr<SMSplits>> stored(int distanceUnit) {
        std::vector<std::shared_ptr<SMSplits>> result;
        for (auto& split : dao.getOrderedSMSplitsWithActivity(activity, true))
            if (split->distanceUnit() == distanceUnit) result.push_back(split);
        return result;
    }
    const SMGeneralRealTimeMetrics& metrics() {
        return recorder->realTimeActivityStats()->usersCurrentMetrics();
    }

    std::shared_ptr<SMActivity> activity;
};

// One fix 3.1 km out passes three kilometre marks, but only one split is cut when it arrives. Each
// 0.1 s statistics tick after that cuts one more. No fourth split appears, because 3.1 km holds
// only three whole kilometres.
TEST_F(SplitsTest, AJumpOverSeveralKilometresIsWorkedOffOneSplitPerUpdate) {
    recordIn("1");
    advance(0.95);
    move(900);
    // 900 m is short of the first kilometre, so no split is stored yet.
    EXPECT_TRUE(stored(1).empty()) << "0.9 km";
    advance(1);
    move(2200);  // the 900 m fix is stored with the 2.2 km to this one: 3.1 km in all
    const double elapsedAtJump = metrics().statTotalElapsedTime();
    ASSERT_EQ(stored(1).size(), 1u);
    EXPECT_EQ(stored(1)[0]->distance(), 1);
    // The first split's duration is the whole elapsed time up to the jump, cut to whole seconds.
    EXPECT_EQ(stored(1)[0]->duration(), static_cast<std::int64_t>(elapsedAtJump));
    // 3.1 km is about 1.93 miles, which passes exactly one mile mark.
    ASSERT_EQ(stored(0).size(), 1u) << "1.93 miles: one mile split";

    advance(0.1);  // the next statistics tick
    ASSERT_EQ(stored(1).size(), 2u);
    advance(0.1);
    ASSERT_EQ(stored(1).size(), 3u);
    const double elapsedAtThird = metrics().statTotalElapsedTime();
    advance(5);
    const auto km = stored(1);
    ASSERT_EQ(km.size(), 3u) << "no fourth kilometre";
    for (int index = 0; index < 3; ++index) EXPECT_EQ(km[index]->distance(), index + 1);
    // The second split comes 0.1 s after the first, and 0.1 s cut to whole seconds is 0.
    EXPECT_EQ(km[1]->duration(), 0) << "cut 0.1 s after the first";
    EXPECT_EQ(recorder->activitySplits().kmsplits(), 3);
    // The five idle seconds cut nothing, so the last split time stays at the third cut.
    EXPECT_DOUBLE_EQ(recorder->activitySplits().statLastSplitElapsedTimeKM(), elapsedAtThird);
    EXPECT_EQ(metrics().splits().size(), 3u) << "a kilometre user sees kilometre splits";
    for (const auto& split : metrics().splits()) EXPECT_EQ(split->distanceUnit(), 1);
    EXPECT_EQ(stored(0).size(), 1u);
    EXPECT_NEAR(activity->kmDistance(), 3.1, 0.01);
}

TEST_F(SplitsTest, AMilesUserGetsBothKindsStoredAndOnlyMilesShownAndPacePerKilometreStored) {
    recordIn("0");
    advance(0.95);
    move(1100);  // the fix before it is stored with these 1.1 km
    ASSERT_EQ(stored(1).size(), 1u);
    EXPECT_TRUE(stored(0).empty()) << "0.68 miles";
    EXPECT_TRUE(metrics().splits().empty()) << "kilometre splits are not shown to a miles user";
    advance(1);
    move(1100);  // 2.2 km: 1.37 miles
    ASSERT_EQ(stored(1).size(), 2u);
    ASSERT_EQ(stored(0).size(), 1u);
    ASSERT_EQ(metrics().splits().size(), 1u);
    EXPECT_EQ(metrics().splits()[0]->distanceUnit(), 0);
    advance(1);

    // For this user the metrics count in miles and the activity stores kilometres, so 1.37 miles
    // divided by miles per kilometre gives about 2.2 km. The pace is likewise seconds per mile,
    // turned into seconds per kilometre.
    EXPECT_NEAR(activity->kmDistance(), metrics().statDistance() / stats::kMilesPerKilometre, 1e-4);
    ASSERT_GT(metrics().statAveragePace(), 0);
    EXPECT_NEAR(activity->avgPace(), metrics().statAveragePace() * stats::kMilesPerKilometre, 1e-2)
        << "seconds per kilometre";
}

TEST_F(SplitsTest, NothingChangesOutsideRecording) {
    recordIn("1");
    advance(0.95);
    move(900);
    advance(1);
    recorder->pauseResumeButtonPressed();
    const double duration = activity->duration();
    // A statistics update is forced while paused. It must leave both the duration and the splits
    // unchanged.
    environment.environment().notifications->post(kActivityStatsUpdateNotification);
    advance(10);
    EXPECT_EQ(activity->duration(), duration);
    EXPECT_TRUE(stored(1).empty());
}

}  // namespace
