#include <gtest/gtest.h>

#include "data/work_out_dao.h"
#include "formats/track_import.h"
#include "formats_test_support.h"
#include "stats/race_against_real_time_stats.h"
#include "stats/real_time_activity_stats.h"
#include "stats/stats_notifications.h"
#include "stats/workout_calculator.h"

namespace {

class ImportedRaceTest : public formats_test::StoreTest {};

// An imported track races like a recorded one: the competitor runs it at its own pace, skips
// its pause, and the race ends when the user has covered its distance.
TEST_F(ImportedRaceTest, AnImportedActivityCanBeRacedAgainst) {
    // 300 s at 3.7 m/s, a pause of 200 s, 300 s more: 2.22 km in 600 s of moving time.
    const auto imported = formats::importTrackText(
        formats_test::gpx("<trk><trkseg>" + formats_test::straightRun(300, 3.7) +
                          "</trkseg><trkseg>" + formats_test::straightRun(300, 3.7, 1, 500) +
                          "</trkseg></trk>"),
        nullptr);
    ASSERT_FALSE(imported.problem) << imported.problem->message;
    const auto track = imported.tracks.front().activity;

    SMWorkOutDAO workoutDAO;
    auto workout = workoutDAO.createNewWorkoutWithType(stats::kRaceAgainstWorkout);
    workout->setParentProfile(profile);
    workoutDAO.createNewRaceAgainstWithParentWorkout(workout, "race", track, 0);
    const auto running = typeLabelled("Running");
    auto context = std::make_shared<SMRealTimeContext>(SMActivityConfiguration(running, workout));
    SMRealTimeActivityStats hub(context);
    hub.resetStats();
    auto activity = dao.addActivityWithStartTime(environment.clock().now(), running);
    context->loadWithActivity(activity,
                              dao.addTimedSegmentWithStartTime(environment.clock().now(), activity),
                              std::nullopt);
    context->updateActivityState(SMActivity::kStateRecording);
    const auto race = hub.raceAgainstRealTimeStats();
    ASSERT_TRUE(race);
    int completions = 0;
    auto observer = environment.environment().notifications->addObserver(
        kWorkoutCompleteNotification, [&](const platform::Notification&) { ++completions; });

    // The recorder's passes, one a second here, with the user at 3.5 m/s.
    auto runUntil = [&](int seconds) {
        for (int t = static_cast<int>(activity->duration()) + 1; t <= seconds; ++t) {
            activity->setDuration(t);
            activity->setKmDistance(t * 0.0035);
            hub.triggerRecalculationOfStats();
        }
    };
    // After 400 s the competitor is 100 s into its second stretch: 400 s × 3.7 m/s covered.
    runUntil(400);
    EXPECT_DOUBLE_EQ(race->timesegmentskiptime(), 200);
    EXPECT_NEAR(race->competitorCurrentMetrics()->statDistance(), 1.48, 0.01);
    EXPECT_NEAR(race->aheadByDistance(), 1.4 - 1.48, 0.01);
    EXPECT_EQ(completions, 0);

    // 2.22 km at 3.5 m/s take 635 s.
    runUntil(634);
    EXPECT_EQ(completions, 0);
    runUntil(635);
    EXPECT_EQ(completions, 1);
}

}  // namespace
