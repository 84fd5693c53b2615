/*
 * Tests formats::readTrackFile on its own, without any store: the shipped GPX run, a namespaceless
 * GPX 1.0 file, and a TCX file whose laps and tracks become segments. The reader keeps points it
 * cannot fully read, with their line and raw time text, so later checks can name them. Other cases
 * show what it refuses and on which line, and that it neither loads external entities nor expands
 * nested ones without limit.
 */
#include <gtest/gtest.h>

#include "formats/track_file_reader.h"
#include "formats_test_support.h"

using formats::readTrackFile;
using formats::TrackFileProblem;
using formats_test::gpx;

namespace {

TEST(TrackFileReaderTest, ReadsTheShippedGpxTrackWithItsNameTypeAndLines) {
    TrackFileProblem problem;
    const auto content =
        readTrackFile(formats_test::readText(formats_test::shippedTrackFile()), &problem);
    // On failure the message is printed so a refused shipped file shows why.
    ASSERT_TRUE(content) << problem.message;
    EXPECT_EQ(content->format, "GPX");
    ASSERT_EQ(content->tracks.size(), 1u);
    const auto& track = content->tracks.front();
    EXPECT_EQ(track.name, "casual stroll");
    EXPECT_EQ(track.type, "running");
    EXPECT_EQ(track.line, 13);
    ASSERT_EQ(track.segments.size(), 1u);
    ASSERT_EQ(track.pointCount(), 988u);
    const auto& first = track.segments.front().front();
    EXPECT_EQ(first.line, 17);
    // timeText keeps the time exactly as written, fractional seconds included, apart from the
    // parsed time.
    EXPECT_EQ(first.timeText, "2017-07-29T14:46:35.000Z");
    EXPECT_DOUBLE_EQ(*first.elevation, 104);
    // The expected latitude is written out to the full digits of its double; EXPECT_DOUBLE_EQ
    // still allows a few units in the last place.
    EXPECT_DOUBLE_EQ(*first.latitude, 37.24173816852271556854248046875);
}

TEST(TrackFileReaderTest, ReadsGpx10TracksAndTheirSegmentsWithoutANamespace) {
    const std::string text = R"(<gpx version="1.0"><trk><name>two parts</name>
        <trkseg><trkpt lat="1" lon="2"><time>2024-05-01T08:00:00Z</time></trkpt></trkseg>
        <trkseg/>
        <trkseg><trkpt lat="3" lon="4"/><trkpt lat="x" lon="5"><time>soon</time></trkpt></trkseg>
      </trk><trk/></gpx>)";
    TrackFileProblem problem;
    const auto content = readTrackFile(text, &problem);
    ASSERT_TRUE(content) << problem.message;
    ASSERT_EQ(content->tracks.size(), 2u);
    const auto& track = content->tracks.front();
    EXPECT_EQ(track.name, "two parts");
    ASSERT_EQ(track.segments.size(), 3u);
    // An empty <trkseg/> is kept as an empty segment rather than dropped, so segment indexes
    // follow the file.
    EXPECT_TRUE(track.segments[1].empty());
    // The point with lat "x" is kept: its latitude and parsed time are absent while its line and
    // raw time text remain.
    const auto& unreadable = track.segments[2][1];
    EXPECT_EQ(unreadable.line, 4);
    EXPECT_FALSE(unreadable.latitude);
    EXPECT_EQ(unreadable.timeText, "soon");
    EXPECT_FALSE(unreadable.time);
    // A point with no <time> element has no timeText at all, unlike the unreadable one, which
    // keeps its text.
    EXPECT_FALSE(track.segments[2][0].timeText);
    // A self-closing <trk/> still counts as a track, with no points.
    EXPECT_EQ(content->tracks[1].pointCount(), 0u);
}

TEST(TrackFileReaderTest, ReadsTcxActivitiesWithTracksAsStretchesAcrossLaps) {
    auto point = [](const char* time, const char* position = "") {
        return std::string("<Trackpoint><Time>") + time + "</Time>" + position + "</Trackpoint>";
    };
    // `at` gives a point a full position and altitude; a point made without it has no Position and
    // is dropped.
    const std::string at =
        "<Position><LatitudeDegrees>52.1</LatitudeDegrees>"
        "<LongitudeDegrees>5.2</LongitudeDegrees></Position>"
        "<AltitudeMeters>12.5</AltitudeMeters>";
    const std::string text =
        "<TrainingCenterDatabase xmlns=\"http://www.garmin.com/xmlschemas/"
        "TrainingCenterDatabase/v2\"><Activities>\n<Activity Sport=\"Biking\">"
        "<Id>2024-05-01T08:00:00Z</Id>\n"
        "<Lap StartTime=\"2024-05-01T08:00:00Z\"><Track>" +
        point("2024-05-01T08:00:00Z") + point("2024-05-01T08:00:01Z", at.c_str()) +
        "</Track><Track>" + point("2024-05-01T08:05:00Z", at.c_str()) +
        "</Track></Lap>\n<Lap StartTime=\"2024-05-01T08:06:00Z\"><Track>" +
        point("2024-05-01T08:06:00Z", at.c_str()) + "</Track><Track>" +
        point("2024-05-01T08:09:00Z", at.c_str()) +
        "</Track></Lap><Notes>to work</Notes></Activity>\n"
        "<Activity Sport=\"Running\"><Id>2024-05-02T08:00:00Z</Id></Activity>"
        "</Activities></TrainingCenterDatabase>";
    TrackFileProblem problem;
    const auto content = readTrackFile(text, &problem);
    ASSERT_TRUE(content) << problem.message;
    EXPECT_EQ(content->format, "TCX");
    ASSERT_EQ(content->tracks.size(), 2u);
    const auto& ride = content->tracks.front();
    EXPECT_EQ(ride.type, "Biking");
    EXPECT_EQ(ride.name, "to work");
    EXPECT_EQ(ride.line, 2);
    // The point without a position is left out; the second lap's first track goes on from the
    // first lap's last one; every other track is a stretch of its own.
    ASSERT_EQ(ride.segments.size(), 3u);
    // Lap 1's first track holds 08:00:00 (no position, dropped) and 08:00:01: one point. Lap 1's
    // second track, 08:05:00, starts segment 1, which lap 2's first track, 08:06:00, extends to
    // two points; lap 2's second track, 08:09:00, is segment 2.
    EXPECT_EQ(ride.segments[0].size(), 1u);
    ASSERT_EQ(ride.segments[1].size(), 2u);
    EXPECT_EQ(ride.segments[1][1].timeText, "2024-05-01T08:06:00Z");
    EXPECT_EQ(ride.segments[2].size(), 1u);
    EXPECT_DOUBLE_EQ(*ride.segments[0][0].latitude, 52.1);
    EXPECT_DOUBLE_EQ(*ride.segments[0][0].longitude, 5.2);
    EXPECT_DOUBLE_EQ(*ride.segments[0][0].elevation, 12.5);
    // An Activity with only an Id still counts as a track, with no points.
    EXPECT_EQ(content->tracks[1].pointCount(), 0u);
}

TEST(TrackFileReaderTest, RefusesWhatHoldsNoRecordedTrackNamingTheLine) {
    struct Case {
        const char* name;
        std::string text;
        long line;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", "", 0, "not well-formed XML"},
        {"csv", "lat,lon\n52,5\n", 1, "not well-formed XML"},
        {"unclosed", "<gpx>\n<trk>\n<trkseg>\n</trk></gpx>", 4, "not well-formed XML"},
        {"kml", "<?xml version=\"1.0\"?>\n<kml><Placemark/></kml>", 2, "neither GPX nor TCX"},
        {"routes", gpx("<rte><rtept lat=\"1\" lon=\"2\"/></rte>"), 2, "only routes"},
        {"no track", gpx("<wpt lat=\"1\" lon=\"2\"/>"), 2, "holds no track"},
        {"courses", "<TrainingCenterDatabase><Courses/></TrainingCenterDatabase>", 1,
         "holds no activity"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TrackFileProblem problem;
        EXPECT_FALSE(readTrackFile(c.text, &problem));
        EXPECT_EQ(problem.line, c.line);
        EXPECT_NE(problem.message.find(c.reason), std::string::npos) << problem.message;
    }
}

// The entity names a file in this test's own data directory that holds "52.5", a value that would
// read as a valid elevation.
TEST(TrackFileReaderTest, NeverLoadsExternalEntities) {
    platform::TestEnvironment environment;
    const auto secret = environment.dataDirectory() / "secret.txt";
    formats_test::writeText(secret, "52.5");
    const std::string text = "<!DOCTYPE gpx [<!ENTITY x SYSTEM \"file://" + secret.string() +
                             "\">]><gpx><trk><name>&x;</name><trkseg><trkpt lat=\"52\" "
                             "lon=\"5\"><ele>&x;</ele></trkpt></trkseg></trk></gpx>";
    TrackFileProblem problem;
    const auto content = readTrackFile(text, &problem);
    // The read still succeeds; only the entity's text is missing.
    ASSERT_TRUE(content) << problem.message;
    // Neither the name nor the elevation received the file's text, so the entity was neither
    // fetched nor substituted.
    EXPECT_EQ(content->tracks.front().name, "");
    EXPECT_FALSE(content->tracks.front().segments.front().front().elevation);
}

TEST(TrackFileReaderTest, RefusesEntitiesThatWouldExpandBeyondReason) {
    // Each entity ten of the one before: a thousand million words from a few hundred bytes.
    std::string entities = "<!ENTITY e0 \"words words\">";
    // Level n holds ten references to level n-1, so e9 stands for 10^9 copies of e0.
    for (int level = 1; level < 10; ++level) {
        std::string tenfold;
        for (int i = 0; i < 10; ++i) tenfold += "&e" + std::to_string(level - 1) + ";";
        entities += "<!ENTITY e" + std::to_string(level) + " \"" + tenfold + "\">";
    }
    const std::string text = "<!DOCTYPE gpx [" + entities +
                             "]><gpx><trk><name>&e9;</name><trkseg><trkpt lat=\"52\" "
                             "lon=\"5\"/></trkseg></trk></gpx>";
    TrackFileProblem problem;
    // The reader refuses the document outright, and its message mentions the entity.
    EXPECT_FALSE(readTrackFile(text, &problem));
    EXPECT_NE(problem.message.find("entity"), std::string::npos) << problem.message;
}

}  // namespace
