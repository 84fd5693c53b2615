#include <gtest/gtest.h>

#include "data/activity_dao.h"
#include "data/profile_dao.h"
#include "platform/gpx_replay_source.h"
#include "platform/paths.h"
#include "platform/test_environment.h"
#include "recording/gps_location_manager.h"
#include "recording/gps_notifications.h"

namespace {

// The shipped run replayed through the manager while recording, on manual time: every accepted
// fix but the last ends up as a sample, and the samples' distances add up to the route.
TEST(GPSIntakeReplayTest, RecordsTheShippedRunAsSamplesWhoseDistancesAddUpToTheRoute) {
    platform::TestEnvironment environment;
    const auto track = platform::resourcesDirectory() / "tracks" / "garmin-activity.gpx";
    std::string error;
    auto replay = platform::makeGpxReplaySource(track, platform::ReplaySpeed{10, false}, &error);
    ASSERT_TRUE(replay) << error;
    environment.environment().locationService = replay;

    SMActivityDAO dao;
    auto running = dao.createActivityTypeWithProfile(SMProfileDAO().createProfileWithError());
    dao.saveUpdates(nullptr);
    auto activity = dao.addActivityWithStartTime(environment.clock().now(), running);
    auto segment = dao.addTimedSegmentWithStartTime(environment.clock().now(), activity);

    int announced = 0;
    auto observer = environment.environment().notifications->addObserver(
        kLocationChangedNotification, [&](const platform::Notification&) { ++announced; });
    auto manager = SMGPSLocationManager::shared();
    manager->startGPSRecordingWithActivity(activity, segment);
    // 1 h 31 min of running at ten times the speed.
    environment.loop().fastForwardBy(10 * 60);
    EXPECT_EQ(replay->remainingFixCount(), 0u);

    const auto samples = dao.getOrderGPSDataForActivity(activity, true);
    EXPECT_EQ(manager->filteredUpdatedCount(), 1);
    EXPECT_EQ(announced, manager->locationUpdateCount() - 1);
    EXPECT_EQ(static_cast<int>(samples.size()), announced - 1);
    EXPECT_EQ(manager->dataPointsSaved(), static_cast<int>(samples.size()));
    // The 3 m filter drops some of the 988 points of a run with stops.
    EXPECT_GT(samples.size(), 800u);

    double metres = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        metres += samples[i]->distance();
        const auto next =
            i + 1 < samples.size() ? samples[i + 1]->getCLLocation() : *manager->currentLocation();
        EXPECT_NEAR(samples[i]->distance(), samples[i]->getCLLocation().distanceFromLocation(next),
                    0.01);
        if (i > 0) {
            EXPECT_GE(samples[i]->timecaptured(), samples[i - 1]->timecaptured());
        }
    }
    // The watch measured 12.8 km.
    EXPECT_NEAR(metres / 1000, 12.8, 0.3);
}

}  // namespace
