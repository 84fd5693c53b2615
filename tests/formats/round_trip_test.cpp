#include <gtest/gtest.h>

#include "formats/activity_export.h"
#include "formats/track_import.h"
#include "formats_test_support.h"
#include "schema_validation.h"

namespace {

// What an import of a track file stored, and the activity's exports.
struct Imported {
    std::size_t samples = 0;
    std::size_t segments = 0;
    std::size_t kilometreSplits = 0;
    double kmDistance = 0;
    double duration = 0;
    std::string label;
    std::string gpx;
    std::string tcx;
};

// Imports `text` into a store of its own, as on another machine.
class RoundTripStore : public formats_test::FirstStartStore {
  public:
    Imported import(const std::string& text) {
        const auto result = formats::importTrackText(text, nullptr);
        EXPECT_FALSE(result.problem) << result.problem->message;
        if (result.problem) return {};
        const auto activity = result.tracks.front().activity;
        Imported imported;
        imported.samples = dao.getOrderGPSDataForActivity(activity, true).size();
        imported.segments = activity->timedSegments().size();
        for (const auto& split : dao.getOrderedSMSplitsWithActivity(activity, true))
            imported.kilometreSplits += split->distanceUnit() == 1;
        imported.kmDistance = activity->kmDistance();
        imported.duration = activity->duration();
        imported.label = activity->label().value_or("");
        imported.gpx = formats::exportActivity(activity, formats::ExportFormat::Gpx);
        imported.tcx = formats::exportActivity(activity, formats::ExportFormat::Tcx);
        return imported;
    }
};

Imported importElsewhere(const std::string& text) {
    RoundTripStore store;
    return store.import(text);
}

void expectSameActivity(const Imported& back, const Imported& original) {
    EXPECT_EQ(back.samples, original.samples);
    EXPECT_EQ(back.segments, original.segments);
    EXPECT_NEAR(back.kmDistance, original.kmDistance, original.kmDistance * 0.001);
    EXPECT_EQ(back.duration, original.duration);
    EXPECT_EQ(back.kilometreSplits, original.kilometreSplits);
    EXPECT_EQ(back.label, original.label);
}

// Import the shipped run, export it as GPX and as TCX, import the exports: the same points,
// distance and duration come back.
TEST(RoundTripTest, TheShippedTrackComesBackFromItsGpxAndTcxExports) {
    const auto original = importElsewhere(formats_test::readText(formats_test::shippedTrackFile()));
    ASSERT_GT(original.samples, 800u);
    {
        SCOPED_TRACE("GPX");
        expectSameActivity(importElsewhere(original.gpx), original);
    }
    {
        SCOPED_TRACE("TCX");
        expectSameActivity(importElsewhere(original.tcx), original);
    }
    EXPECT_VALID_AGAINST_SCHEMA("gpx11.xsd", original.gpx);
    EXPECT_VALID_AGAINST_SCHEMA("tcx2.xsd", original.tcx);
}

// Pauses survive too, as long as none falls exactly on a split.
TEST(RoundTripTest, StretchesComeBackAsStretches) {
    const std::string text = formats_test::gpx(
        "<trk><name>with a stop</name><trkseg>\n" + formats_test::straightRun(400, 3.5) +
        "</trkseg><trkseg>\n" + formats_test::straightRun(200, 3.5, 2, 700) +
        "</trkseg><trkseg>\n" + formats_test::straightRun(100, 3.5, 1, 1200) + "</trkseg></trk>");
    const auto original = importElsewhere(text);
    ASSERT_EQ(original.segments, 3u);
    ASSERT_EQ(original.kilometreSplits, 2u);
    expectSameActivity(importElsewhere(original.gpx), original);
    expectSameActivity(importElsewhere(original.tcx), original);
}

// The identity of a track survives its export: importing an activity's own export adds nothing.
TEST(RoundTripTest, AnExportOfAnImportedActivityIsKnownOnImport) {
    RoundTripStore store;
    const auto original = store.import(formats_test::readText(formats_test::shippedTrackFile()));
    for (const auto* text : {&original.gpx, &original.tcx}) {
        const auto again = formats::importTrackText(*text, nullptr);
        ASSERT_FALSE(again.problem) << again.problem->message;
        EXPECT_TRUE(again.tracks.front().alreadyImported);
    }
}

}  // namespace
