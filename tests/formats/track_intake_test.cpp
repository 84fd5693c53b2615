#include <gtest/gtest.h>

#include "data/activity_dao.h"
#include "data/profile_dao.h"
#include "formats/track_file_reader.h"
#include "formats/track_intake.h"
#include "formats_test_support.h"
#include "platform/device_model.h"
#include "platform/gpx_replay_source.h"
#include "platform/track_checks.h"
#include "recording/gps_location_manager.h"

using formats_test::gpx;
using formats_test::trkpt;

namespace {

platform::TrackFileTrack checkedTrack(const std::string& gpxText) {
    formats::TrackFileProblem problem;
    auto content = formats::readTrackFile(gpxText, &problem);
    EXPECT_TRUE(content) << problem.message;
    if (!content) return {};
    EXPECT_TRUE(platform::checkTrack(content->tracks.front(), &problem)) << problem.message;
    return content->tracks.front();
}

std::string accuracy(double metres) {
    return "<extensions><hacc>" + std::to_string(metres) + "</hacc></extensions>";
}

TEST(TrackIntakeTest, DropsFixesWithinTheDistanceFilterButKeepsEachStretchsEnds) {
    platform::TestEnvironment environment;
    // 0 m kept; 2 m is within 3 m of it; 5 m kept; 6 m within 3 m of that but the last.
    const auto stretches = formats::takeInTrack(
        checkedTrack(gpx("<trk><trkseg>" + trkpt(0, 0) + trkpt(2, 1) + trkpt(5, 2) + trkpt(6, 3) +
                         "</trkseg><trkseg>" + trkpt(6, 100) + "</trkseg></trk>")));
    ASSERT_EQ(stretches.size(), 2u);
    ASSERT_EQ(stretches[0].size(), 3u);
    const int expectedSeconds[] = {0, 2, 3};
    const double expectedMetres[] = {5, 1, 0};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto& sample = stretches[0][i];
        EXPECT_DOUBLE_EQ(sample.location.timestamp.timeIntervalSince1970(),
                         1714550400.0 + expectedSeconds[i]);
        EXPECT_NEAR(sample.distance, expectedMetres[i], 0.01);
    }
    // Each sample carries the distance to the next exactly as the live intake works it out.
    EXPECT_EQ(stretches[0][0].distance, SMGPSLocationManager::sampleDistance(
                                            stretches[0][0].location, stretches[0][1].location));
    ASSERT_EQ(stretches[1].size(), 1u);
    EXPECT_EQ(stretches[1][0].distance, 0);
    EXPECT_DOUBLE_EQ(stretches[0][0].location.horizontalAccuracy,
                     platform::kTrackDefaultHorizontalAccuracy);
}

TEST(TrackIntakeTest, DropsFixesLessAccurateThanTheDevicesThreshold) {
    platform::TestEnvironment environment;
    const std::string text =
        gpx("<trk><trkseg>" + trkpt(0, 0, accuracy(150)) + trkpt(10, 5, accuracy(131)) +
            trkpt(20, 10, accuracy(130)) + "</trkseg><trkseg>" + trkpt(30, 20, accuracy(500)) +
            "</trkseg></trk>");
    // Any other model: 130 m at most; the stretch of one poor fix is left out altogether.
    auto stretches = formats::takeInTrack(checkedTrack(text));
    ASSERT_EQ(stretches.size(), 1u);
    ASSERT_EQ(stretches[0].size(), 1u);
    EXPECT_DOUBLE_EQ(stretches[0][0].location.horizontalAccuracy, 130);

    environment.environment().defaults->setString(platform::kDeviceModelKey, "iPhone1,2");
    stretches = formats::takeInTrack(checkedTrack(text));
    ASSERT_EQ(stretches.size(), 1u);
    EXPECT_EQ(stretches[0].size(), 3u);
}

// The shipped run replayed live through the GPS manager keeps the same fixes: the live intake
// drops the very first fix (often stale on a real receiver) and stores the last accepted one
// only when a later one comes, which an import need not do.
TEST(TrackIntakeTest, KeepsTheFixesALiveRecordingOfTheSameTrackKeeps) {
    platform::TestEnvironment environment;
    std::string error;
    auto replay = platform::makeGpxReplaySource(formats_test::shippedTrackFile(),
                                                platform::ReplaySpeed{0, true}, &error);
    ASSERT_TRUE(replay) << error;
    environment.environment().locationService = replay;
    SMActivityDAO dao;
    SMProfileDAO().createProfileWithError();
    auto activity = dao.addActivityWithStartTime(environment.clock().now(), nullptr);
    auto segment = dao.addTimedSegmentWithStartTime(environment.clock().now(), activity);
    SMGPSLocationManager::shared()->startGPSRecordingWithActivity(activity, segment);
    environment.loop().runUntilIdle();
    ASSERT_EQ(replay->remainingFixCount(), 0u);
    const auto live = dao.getOrderGPSDataForActivity(activity, true);

    const auto imported = formats::takeInTrack(
        checkedTrack(formats_test::readText(formats_test::shippedTrackFile())));
    ASSERT_EQ(imported.size(), 1u);
    const auto& kept = imported.front();
    // The import keeps the first fix, and the last one as well, which the live intake does not.
    ASSERT_EQ(kept.size(), live.size() + 2);
    for (std::size_t i = 0; i < live.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(kept[i + 1].location.latitude, live[i]->latitude());
        EXPECT_EQ(kept[i + 1].location.longitude, live[i]->longitude());
        EXPECT_EQ(kept[i + 1].distance, live[i]->distance());
    }
}

}  // namespace
