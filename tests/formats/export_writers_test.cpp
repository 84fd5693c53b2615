/*
 * Checks the GPX and TCX writers on a hand-built activity by parsing their output, reading it with
 * namespace-prefixed paths and validating it against each format's schema. GPX gets one track
 * segment per stretch. TCX gets one lap ending at each point that carries a split duration, plus a
 * last lap that takes the time the splits leave.
 */
#include <gtest/gtest.h>

#include "formats/gpx_writer.h"
#include "formats/tcx_writer.h"
#include "formats_test_support.h"
#include "platform/iso8601.h"
#include "platform/xml.h"
#include "schema_validation.h"

using formats::ExportedActivity;
using formats::ExportedPoint;
using platform::xml::Node;

namespace {

// Prefixes the path lookups use for each format's namespace.
const std::map<std::string, std::string> kGpx = {{"g", formats::kGpxNamespace}};
const std::map<std::string, std::string> kTcx = {{"t", formats::kTcxNamespace}};

platform::Date at(int seconds) {
    return platform::Date(1'714'550'400.0 + seconds);
}

// Every point has the same small negative longitude and an altitude of 10.25. Its distance counts
// toward the running total of the points after it, so the fifth point's total is 600 + 500 + 0 +
// 200.
ExportedPoint point(double latitude, int seconds, double distance,
                    std::optional<double> splitDuration = std::nullopt) {
    return ExportedPoint{latitude, -0.000001, 10.25, at(seconds), distance, splitDuration};
}

// Two stretches: a kilometre split of 300 s ends at the second point and one of 200 s at the
// fifth, which lies in the second stretch; the sixth point is left for a last lap.
ExportedActivity twoStretches() {
    ExportedActivity activity;
    // The label mixes XML-special characters with a control byte; the written names keep the
    // former and drop the byte.
    activity.label = "Tom & Jerry's <morning>\x01 run";
    activity.typeLabel = "running";
    activity.startTime = at(0);
    activity.duration = 560;
    activity.burned = 112;
    activity.stretches = {
        {point(52.1, 0, 600), point(52.2, 300, 500, 300.0), point(52.3, 400, 0)},
        {point(52.4, 450, 200), point(52.5, 560, 100, 200.0), point(52.6, 600, 0)},
    };
    // The third point has no altitude, so its GPX point must carry no ele element.
    activity.stretches[0][2].altitude.reset();
    return activity;
}

std::string textOf(const Node& node, const std::string& path,
                   const std::map<std::string, std::string>& namespaces) {
    const auto found = node.findNode(path, namespaces);
    // A missing node gives a marker text, so a failed expectation shows it apart from an empty
    // value.
    return found ? found->stringValue() : "<missing>";
}

TEST(ExportWritersTest, WritesGpxWithATrackSegmentPerStretch) {
    const auto activity = twoStretches();
    const std::string text = formats::writeGpx(activity);
    const auto document = platform::xml::Document::parse(text);
    ASSERT_TRUE(document) << text;
    const auto root = document->root();
    EXPECT_EQ(root.attribute("version"), "1.1");
    EXPECT_EQ(textOf(root, "g:metadata/g:name", kGpx), "Tom & Jerry's <morning> run");
    EXPECT_EQ(textOf(root, "g:metadata/g:time", kGpx), "2024-05-01T08:00:00.000Z");
    EXPECT_EQ(textOf(root, "g:trk/g:name", kGpx), "Tom & Jerry's <morning> run");
    EXPECT_EQ(textOf(root, "g:trk/g:type", kGpx), "running");
    const auto segments = root.findNodes("g:trk/g:trkseg", kGpx);
    ASSERT_EQ(segments.size(), 2u);
    const auto points = segments[0].findNodes("g:trkpt", kGpx);
    ASSERT_EQ(points.size(), 3u);
    // Coordinates are written in short decimal form, with the tiny longitude kept out of exponent
    // notation.
    EXPECT_EQ(points[1].attribute("lat"), "52.2");
    EXPECT_EQ(points[1].attribute("lon"), "-0.000001");
    EXPECT_EQ(textOf(points[1], "g:ele", kGpx), "10.25");
    EXPECT_EQ(textOf(points[1], "g:time", kGpx), "2024-05-01T08:05:00.000Z");
    EXPECT_FALSE(points[2].findNode("g:ele", kGpx));
    EXPECT_EQ(segments[1].findNodes("g:trkpt", kGpx).size(), 3u);
    EXPECT_VALID_AGAINST_SCHEMA("gpx11.xsd", text);
}

// Laps follow the split points. Lap 2 starts at the third point, 400 s in, not when lap 1 ended.
// Its 300 m are the third, fourth and fifth points' distances, 0 + 200 + 100. The 112 calories are
// shared by lap time: 112 × 300 / 560 = 60, then 40 and 12.
TEST(ExportWritersTest, WritesTcxWithALapPerSplitAndTheRest) {
    const auto activity = twoStretches();
    const std::string text = formats::writeTcx(activity);
    const auto document = platform::xml::Document::parse(text);
    ASSERT_TRUE(document) << text;
    const auto root = document->root();
    const auto tcxActivity = root.findNode("t:Activities/t:Activity", kTcx);
    ASSERT_TRUE(tcxActivity);
    EXPECT_EQ(tcxActivity->attribute("Sport"), "Running");
    EXPECT_EQ(textOf(*tcxActivity, "t:Id", kTcx), "2024-05-01T08:00:00.000Z");
    EXPECT_EQ(textOf(*tcxActivity, "t:Notes", kTcx), "Tom & Jerry's <morning> run");

    struct ExpectedLap {
        const char* start;
        const char* seconds;
        const char* metres;
        const char* calories;
        const char* trigger;
        // One count per Track element in the lap; lap 2 spans both stretches, so it has two
        // tracks.
        std::vector<std::size_t> trackSizes;
    };
    // The last lap takes the 60 s of the 560 the splits leave; calories go by the laps' time.
    const ExpectedLap expected[] = {
        {"2024-05-01T08:00:00.000Z", "300", "1100.000", "60", "Distance", {2}},
        {"2024-05-01T08:06:40.000Z", "200", "300.000", "40", "Distance", {1, 2}},
        {"2024-05-01T08:10:00.000Z", "60", "0.000", "12", "Manual", {1}},
    };
    const auto laps = tcxActivity->findNodes("t:Lap", kTcx);
    ASSERT_EQ(laps.size(), 3u);
    for (std::size_t i = 0; i < laps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(laps[i].attribute("StartTime"), expected[i].start);
        EXPECT_EQ(textOf(laps[i], "t:TotalTimeSeconds", kTcx), expected[i].seconds);
        EXPECT_EQ(textOf(laps[i], "t:DistanceMeters", kTcx), expected[i].metres);
        EXPECT_EQ(textOf(laps[i], "t:Calories", kTcx), expected[i].calories);
        EXPECT_EQ(textOf(laps[i], "t:TriggerMethod", kTcx), expected[i].trigger);
        const auto tracks = laps[i].findNodes("t:Track", kTcx);
        ASSERT_EQ(tracks.size(), expected[i].trackSizes.size());
        for (std::size_t t = 0; t < tracks.size(); ++t)
            EXPECT_EQ(tracks[t].findNodes("t:Trackpoint", kTcx).size(), expected[i].trackSizes[t]);
    }
    // The fifth point is the second trackpoint of lap 2's second track.
    const auto fifth = laps[1].findNodes("t:Track", kTcx)[1].findNodes("t:Trackpoint", kTcx)[1];
    EXPECT_EQ(textOf(fifth, "t:Position/t:LatitudeDegrees", kTcx), "52.5");
    EXPECT_EQ(textOf(fifth, "t:AltitudeMeters", kTcx), "10.25");
    // Covered before it: 600 + 500 + 0 + 200 metres.
    EXPECT_EQ(textOf(fifth, "t:DistanceMeters", kTcx), "1300.000");
    EXPECT_VALID_AGAINST_SCHEMA("tcx2.xsd", text);
}

TEST(ExportWritersTest, AnActivityWithoutSamplesIsStillAValidDocument) {
    // Without stretches the TCX still holds one lap covering the whole duration, and the empty
    // type label maps to the sport Other.
    ExportedActivity empty;
    empty.startTime = at(0);
    empty.duration = 1800;
    const std::string tcx = formats::writeTcx(empty);
    const auto document = platform::xml::Document::parse(tcx);
    ASSERT_TRUE(document);
    const auto laps = document->root().findNodes("t:Activities/t:Activity/t:Lap", kTcx);
    ASSERT_EQ(laps.size(), 1u);
    EXPECT_EQ(textOf(laps[0], "t:TotalTimeSeconds", kTcx), "1800");
    EXPECT_EQ(document->root().findNode("t:Activities/t:Activity", kTcx)->attribute("Sport"),
              "Other");
    const std::string gpx = formats::writeGpx(empty);
    ASSERT_TRUE(platform::xml::Document::parse(gpx));
    EXPECT_VALID_AGAINST_SCHEMA("tcx2.xsd", tcx);
    EXPECT_VALID_AGAINST_SCHEMA("gpx11.xsd", gpx);
}

TEST(ExportWritersTest, NamesTheSportsATcxFileKnows) {
    const std::pair<const char*, const char*> cases[] = {
        {"Running", "Running"}, {"running", "Running"}, {"Cycling", "Biking"},
        {"CYCLING", "Biking"},  {"Walking", "Other"},   {"Kayaking", "Other"},
    };
    // Matching ignores case; running and cycling map to TCX sport names, and every other label
    // maps to Other.
    for (const auto& [label, sport] : cases) EXPECT_EQ(formats::tcxSport(label), sport) << label;
}

}  // namespace
