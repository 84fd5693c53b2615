/*
 * Checks loadGpxTrack and the replay source built on it. Loading turns track points into offsets
 * from the first point, fills in default accuracies and guessed times, and skips points with
 * unusable coordinates. It refuses non-GPX files and tracks whose clock or elevation is
 * implausible, naming the line. Replay sends fixes on the test loop's fake clock, shifting
 * recorded times to now and dividing gaps by the speed. It can also send everything at once while
 * keeping the recorded spacing in the timestamps.
 */
#include <gtest/gtest.h>

#include "location_test_support.h"
#include "platform/gpx_replay_source.h"
#include "platform/paths.h"
#include "platform/test_environment.h"

using platform::Location;
using platform::ReplaySpeed;
using platform::TrackPoint;

namespace {

class GpxReplayTest : public ::testing::Test {
  protected:
    // The file goes into the environment's data directory, which is removed together with the
    // environment.
    std::filesystem::path write(const std::string& name, const std::string& text) {
        const auto file = environment.dataDirectory() / name;
        quenta_test::writeFile(file, text);
        return file;
    }

    // Wraps points in a GPX 1.1 track segment and binds the q prefix that the accuracy extensions
    // below use.
    std::string gpx(const std::string& points) {
        return "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" "
               "xmlns=\"http://www.topografix.com/GPX/1/1\""
               " xmlns:q=\"urn:example:accuracy\"><trk><trkseg>" +
               points + "</trkseg></trk></gpx>";
    }

    platform::TestEnvironment environment;
    quenta_test::CollectingDelegate delegate;
};

TEST_F(GpxReplayTest, ReadsTheShippedTrack) {
    std::string error;
    const auto points = platform::loadGpxTrack(
        platform::resourcesDirectory() / "tracks" / "garmin-activity.gpx", &error);
    ASSERT_TRUE(points) << error;
    ASSERT_EQ(points->size(), 988u);
    const TrackPoint& first = points->front();
    EXPECT_DOUBLE_EQ(first.offset, 0);
    EXPECT_DOUBLE_EQ(first.location.latitude, 37.24173816852271556854248046875);
    EXPECT_DOUBLE_EQ(first.location.longitude, -121.9723242335021495819091796875);
    EXPECT_DOUBLE_EQ(first.location.altitude, 104);
    EXPECT_DOUBLE_EQ(first.location.horizontalAccuracy, 5);
    EXPECT_DOUBLE_EQ(first.location.verticalAccuracy, 10);
    // The third point was taken at 14:46:41, six seconds after the first.
    EXPECT_DOUBLE_EQ((*points)[2].offset, 6);
    // 1 h 31 min of running.
    EXPECT_NEAR(points->back().offset, 91 * 60, 60);
}

TEST_F(GpxReplayTest, TakesAccuraciesAndTimesFromThePointsOrDefaults) {
    // Eight points are written and only the first four survive: a latitude of abc, none, 95
    // (outside ±90) or nan makes a point be skipped.
    const auto file = write("points.gpx", gpx(R"(
        <trkpt lat="52.0" lon="5.0"><ele>3.5</ele><time>2020-01-01T10:00:00Z</time>
          <extensions><q:hacc>12.5</q:hacc><q:vacc>20</q:vacc></extensions></trkpt>
        <trkpt lat="52.001" lon="5.0"><time>2020-01-01T12:00:02.5+02:00</time></trkpt>
        <trkpt lat="52.002" lon="5.0"><ele>4</ele></trkpt>
        <trkpt lat="52.003" lon="5.0"><ele>4</ele><time>2020-01-01T10:00:03Z</time><horizontalAccuracy>7</horizontalAccuracy></trkpt>
        <trkpt lat="abc" lon="5.0"/>
        <trkpt lon="5.0"/>
        <trkpt lat="95" lon="5.0"/>
        <trkpt lat="nan" lon="5.0"/>
    )"));
    std::string error;
    const auto points = platform::loadGpxTrack(file, &error);
    ASSERT_TRUE(points) << error;
    ASSERT_EQ(points->size(), 4u);

    struct Expected {
        double offset, altitude, horizontal, vertical;
    };
    // Point two's 12:00:02.5+02:00 is 10:00:02.5 UTC, offset 2.5. Point three has no time and gets
    // 2.5 + 1 = 3.5. Point four's 10:00:03 would be 3, below 3.5, so it stays at 3.5. Horizontal
    // accuracy defaults to 5, and vertical to 10 with an elevation or -1 without. A plain
    // horizontalAccuracy element outside extensions is read too.
    const Expected expected[] = {
        {0, 3.5, 12.5, 20},
        {2.5, 0, 5, -1},  // no elevation: no vertical accuracy
        {3.5, 4, 5, 10},  // no time: a second after the one before
        {3.5, 4, 7, 10},  // a time before the guess above does not run the replay backwards
    };
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const TrackPoint& point = (*points)[i];
        EXPECT_DOUBLE_EQ(point.offset, expected[i].offset);
        EXPECT_DOUBLE_EQ(point.location.altitude, expected[i].altitude);
        EXPECT_DOUBLE_EQ(point.location.horizontalAccuracy, expected[i].horizontal);
        EXPECT_DOUBLE_EQ(point.location.verticalAccuracy, expected[i].vertical);
    }
}

TEST_F(GpxReplayTest, RefusesFilesThatAreNoUsableGpx) {
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"notxml.gpx", "lat,lon\n52,5\n", "not a well-formed XML file"},
        {"kml.gpx", "<kml><Placemark/></kml>", "not a GPX file"},
        {"empty.gpx", gpx(""), "no track or route point"},
        {"bad.gpx", gpx(R"(<trkpt lat="" lon="5"/><trkpt lat="1e999" lon="5"/>)"),
         "no track or route point"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(platform::loadGpxTrack(write(c.name, c.text), &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    EXPECT_EQ(
        platform::makeGpxReplaySource(environment.dataDirectory() / "missing.gpx", {}, &error),
        nullptr);
    // makeGpxReplaySource returns null for a file it cannot read and puts the reason in error.
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

TEST_F(GpxReplayTest, RefusesTracksWhoseClockJumpsOrElevationIsAbsurdNamingThePoint) {
    // Ten points a second apart in 2014, on lines 3 to 12 of the file.
    std::string morning;
    for (int i = 0; i < 10; ++i) {
        morning += "\n<trkpt lat=\"52.0\" lon=\"5.0\"><time>2014-06-01T08:00:0" +
                   std::to_string(i) + "Z</time></trkpt>";
    }
    struct Case {
        const char* name;
        std::string points;
        const char* reason;
    };
    const Case cases[] = {
        {"ahead.gpx",
         morning + "\n<trkpt lat=\"52.0\" lon=\"5.0\"><time>9999-06-01T08:00:00Z</time></trkpt>"
                   "\n<trkpt lat=\"52.0\" lon=\"5.0\"><time>9999-06-01T08:00:01Z</time></trkpt>",
         "line 13: the time jumps from 2014-06-01T08:00:09.000Z (line 12) to "
         "9999-06-01T08:00:00.000Z"},
        // 0.79 km north, a minute earlier.
        {"backwards.gpx",
         morning + "\n<trkpt lat=\"52.0071\" lon=\"5.0\"><time>2014-06-01T07:59:09Z</time></trkpt>",
         "line 13: the time goes backwards: 2014-06-01T07:59:09.000Z comes after "
         "2014-06-01T08:00:09.000Z (line 12)"},
        // An absurd elevation would be climbed by the recording, timed or not.
        {"above_the_sky.gpx",
         morning + "\n<trkpt lat=\"52.0\" lon=\"5.0\"><ele>131104</ele></trkpt>",
         "line 13: the elevation 131104 m is below the deepest sea or above the sky"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = write(c.name, gpx(c.points));
        std::string error;
        EXPECT_FALSE(platform::loadGpxTrack(file, &error));
        // loadGpxTrack prefixes the reason with the file path and "cannot be replayed:", and
        // makeGpxReplaySource reports the same reason, even at as-fast-as-possible speed.
        EXPECT_NE(error.find(file.string() + " cannot be replayed: " + c.reason), std::string::npos)
            << error;
        error.clear();
        EXPECT_EQ(platform::makeGpxReplaySource(file, ReplaySpeed{1, true}, &error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST_F(GpxReplayTest, NeverLoadsExternalEntities) {
    const auto secret = write("secret.txt", "1234");
    const auto file =
        write("entity.gpx", "<!DOCTYPE gpx [<!ENTITY x SYSTEM \"file://" + secret.string() +
                                "\">]><gpx><trk><trkseg><trkpt lat=\"52\" lon=\"5\">"
                                "<ele>&x;</ele></trkpt></trkseg></trk></gpx>");
    std::string error;
    // The entity is left unexpanded, so the elevation is empty and the point reads like one
    // without elevation: altitude 0 and vertical accuracy -1.
    const auto points = platform::loadGpxTrack(file, &error);
    ASSERT_TRUE(points) << error;
    ASSERT_EQ(points->size(), 1u);
    EXPECT_DOUBLE_EQ(points->front().location.altitude, 0);
    EXPECT_DOUBLE_EQ(points->front().location.verticalAccuracy, -1);
}

TEST_F(GpxReplayTest, ReplaysInTimeShiftedToNowAndFasterBySpeed) {
    const auto file = write("walk.gpx", gpx(R"(
        <trkpt lat="52.0" lon="5.0"><time>2020-01-01T10:00:00Z</time></trkpt>
        <trkpt lat="52.001" lon="5.0"><time>2020-01-01T10:00:10Z</time></trkpt>
        <trkpt lat="52.002" lon="5.0"><time>2020-01-01T10:00:30Z</time></trkpt>)"));
    std::string error;
    // Speed 2 halves each recorded gap, so the 10 s between the first two points becomes 5 s; the
    // first fix carries the current time.
    auto source = platform::makeGpxReplaySource(file, ReplaySpeed{2, false}, &error);
    ASSERT_TRUE(source) << error;
    EXPECT_EQ(source->description(), "replay:" + file.string() + ",speed=2");
    source->setDelegate(&delegate);
    const platform::Date start = environment.clock().now();
    source->startUpdatingLocation();

    environment.loop().runUntilIdle();
    ASSERT_EQ(delegate.updates.size(), 1u);
    EXPECT_EQ(delegate.updates[0].location.timestamp, start);
    // Ten recorded seconds at twice the speed: just before five seconds nothing more has come.
    environment.loop().fastForwardBy(4.999);
    EXPECT_EQ(delegate.updates.size(), 1u);
    // At 4.999 s the second fix is still scheduled; the next millisecond reaches the 5 s mark and
    // releases it.
    environment.loop().fastForwardBy(0.001);
    ASSERT_EQ(delegate.updates.size(), 2u);
    EXPECT_DOUBLE_EQ(delegate.updates[1].location.timestamp.timeIntervalSinceDate(start), 5);

    // Stopping keeps the place; starting again goes on with the next point from the new now.
    source->stopUpdatingLocation();
    environment.loop().fastForwardBy(100);
    EXPECT_EQ(delegate.updates.size(), 2u);
    // The third point comes right after restarting instead of after its recorded 20 s gap, stamped
    // 5 + 100 = 105 s after start; once the track is used up no task stays queued.
    source->startUpdatingLocation();
    environment.loop().runUntilIdle();
    ASSERT_EQ(delegate.updates.size(), 3u);
    EXPECT_DOUBLE_EQ(delegate.updates[2].location.latitude, 52.002);
    EXPECT_DOUBLE_EQ(delegate.updates[2].location.timestamp.timeIntervalSinceDate(start), 105);
    EXPECT_EQ(source->remainingFixCount(), 0u);
    EXPECT_EQ(environment.loop().pendingTaskCount(), 0u);
}

TEST_F(GpxReplayTest, ReplaysAsFastAsTheLoopAllowsKeepingTheRecordedSpacing) {
    std::string error;
    // ReplaySpeed{1, true} sends every fix without moving the fake clock, yet the timestamps keep
    // the recorded offsets, so the third lands 6 s after start as in the track.
    auto source = platform::makeGpxReplaySource(
        platform::resourcesDirectory() / "tracks" / "garmin-activity.gpx", ReplaySpeed{1, true},
        &error);
    ASSERT_TRUE(source) << error;
    source->setDelegate(&delegate);
    const platform::Date start = environment.clock().now();
    source->startUpdatingLocation();
    environment.loop().runUntilIdle();

    ASSERT_EQ(delegate.updates.size(), 988u);
    EXPECT_EQ(environment.clock().now(), start);
    EXPECT_DOUBLE_EQ(delegate.updates[2].location.timestamp.timeIntervalSinceDate(start), 6);
    for (std::size_t i = 1; i < delegate.updates.size(); ++i) {
        ASSERT_GE(delegate.updates[i].location.timestamp,
                  delegate.updates[i - 1].location.timestamp);
    }
}

TEST_F(GpxReplayTest, DelegateRestartingUpdatesInsideTheCallbackDoesNotDoubleTheReplay) {
    const auto file = write("three.gpx", gpx(R"(
        <trkpt lat="52.0" lon="5.0"/><trkpt lat="52.001" lon="5.0"/><trkpt lat="52.002" lon="5.0"/>)"));
    std::string error;
    auto source = platform::makeGpxReplaySource(file, {}, &error);
    ASSERT_TRUE(source) << error;
    struct Restarter : quenta_test::CollectingDelegate {
        platform::LocationService* service = nullptr;
        void didUpdateToLocation(const Location& location,
                                 const std::optional<Location>& previous) override {
            CollectingDelegate::didUpdateToLocation(location, previous);
            // Stopping and starting again from inside the callback must not start a second chain
            // of fixes: the three untimed points, a second apart, fit well within ten seconds, and
            // exactly three arrive with nothing left queued.
            service->stopUpdatingLocation();
            service->startUpdatingLocation();
        }
    } restarter;
    restarter.service = source.get();
    source->setDelegate(&restarter);
    source->startUpdatingLocation();
    environment.loop().fastForwardBy(10);
    EXPECT_EQ(restarter.updates.size(), 3u);
    EXPECT_EQ(environment.loop().pendingTaskCount(), 0u);
}

}  // namespace
