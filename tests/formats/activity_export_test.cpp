/*
 * Checks how a stored activity is read for export, how export files are named and written, and how
 * formats are found by name. recordedActivity stores two segments out of start order, four samples
 * and one kilometre split and one mile split. The export must order the stretches by start time
 * and let only splits in the profile's distance unit end laps.
 */
#include <gtest/gtest.h>

#include "formats/activity_export.h"
#include "formats/exported_activity.h"
#include "formats_test_support.h"
#include "platform/iso8601.h"
#include "recording/activity_splits.h"

namespace {

class ActivityExportTest : public formats_test::StoreTest {
  protected:
    // Every timestamp is an offset in seconds from one fixed base time.
    platform::Date at(int seconds) { return platform::Date(1'714'550'400.0 + seconds); }

    // Latitude grows by 1e-5 degree per second and altitude is 7.5; a vertical accuracy of -1
    // marks a sample with no altitude.
    platform::Location fix(int seconds, double verticalAccuracy = 10) {
        return platform::Location{52 + seconds * 1e-5, 5, 7.5, 5, verticalAccuracy, at(seconds)};
    }

    // A split one unit long ending at the given sample, in the given unit and taking the given
    // seconds.
    std::shared_ptr<SMSplits> split(const std::shared_ptr<SMActivity>& activity,
                                    const std::shared_ptr<SMGPSData>& sample, int unit,
                                    int duration) {
        auto made = dao.createSMSplitWithActivity(activity, sample);
        made->setDistanceUnit(unit);
        made->setDistance(1);
        made->setDuration(duration);
        return made;
    }

    // A finished recording whose second segment was stored before its first.
    std::shared_ptr<SMActivity> recordedActivity() {
        auto activity = dao.addActivityWithStartTime(at(0), typeLabelled("Cycling"));
        activity->setLabel("to work");
        activity->setDuration(90);
        activity->setBurned(30);
        activity->setState(SMActivity::kStateComplete);
        // The later segment is stored first, so the reader must sort stretches by start time
        // rather than by storage order.
        auto later = dao.addTimedSegmentWithStartTime(at(100), activity);
        auto first = dao.addTimedSegmentWithStartTime(at(0), activity);
        dao.addGPSDataToActivity(activity, first, fix(0), 10);
        // This sample has no altitude and carries the kilometre split of 30 s; the last argument
        // is its distance.
        auto kilometre = dao.addGPSDataToActivity(activity, first, fix(30, -1), 20);
        dao.addGPSDataToActivity(activity, later, fix(100), 30);
        auto mile = dao.addGPSDataToActivity(activity, later, fix(160), 0);
        split(activity, kilometre, SMActivitySplits::kKilometreSplit, 30);
        split(activity, mile, SMActivitySplits::kMileSplit, 95);
        dao.saveUpdates();
        return activity;
    }
};

TEST_F(ActivityExportTest, ReadsAStoredActivityStretchByStretch) {
    const auto exported = formats::exportedActivity(recordedActivity());
    EXPECT_EQ(exported.label, "to work");
    EXPECT_EQ(exported.typeLabel, "Cycling");
    EXPECT_EQ(exported.startTime, at(0));
    EXPECT_EQ(exported.duration, 90);
    EXPECT_EQ(exported.burned, 30);
    ASSERT_EQ(exported.stretches.size(), 2u);
    ASSERT_EQ(exported.stretches[0].size(), 2u);
    ASSERT_EQ(exported.stretches[1].size(), 2u);
    EXPECT_EQ(exported.stretches[0][0].time, at(0));
    EXPECT_EQ(exported.stretches[1][0].time, at(100));
    EXPECT_EQ(exported.stretches[0][0].altitude, 7.5);
    // A fix without a vertical accuracy had no altitude.
    EXPECT_FALSE(exported.stretches[0][1].altitude);
    // The distance is passed through as stored on each sample.
    EXPECT_EQ(exported.stretches[1][0].distance, 30);
    // Only the splits of the profile's unit, kilometres, end laps.
    EXPECT_EQ(exported.stretches[0][1].splitDuration, 30.0);
    EXPECT_FALSE(exported.stretches[1][1].splitDuration);

    // With the profile in miles, the mile split of 95 s ends a lap and the kilometre split no
    // longer does.
    voice::setCurrentProfilePreference(SMDefaults::kDistanceUnit, "0");
    const auto inMiles = formats::exportedActivity(activities().front());
    EXPECT_FALSE(inMiles.stretches[0][1].splitDuration);
    EXPECT_EQ(inMiles.stretches[1][1].splitDuration, 95.0);
}

TEST_F(ActivityExportTest, NamesFilesByStartTimeAndIdKeepingThemInTheFolder) {
    auto activity = recordedActivity();
    EXPECT_EQ(formats::exportFileName(*activity, formats::ExportFormat::Tcx),
              "2024-05-01T08-00-00_" + activity->uuid() + ".tcx");
    // A uuid made of dots and slashes; the expected name shows them dropped, so the file stays
    // inside the export folder.
    activity->setUuid("../../etc/passwd");
    EXPECT_EQ(formats::exportFileName(*activity, formats::ExportFormat::Gpx),
              "2024-05-01T08-00-00_etcpasswd.gpx");
}

TEST_F(ActivityExportTest, WritesIntoAFolderItMakesAndReplacesAnEarlierExport) {
    const auto activity = recordedActivity();
    // Neither nested folder exists yet, so the export has to create both.
    const auto folder = environment.dataDirectory() / "exports" / "2024";
    std::string error;
    const auto file =
        formats::exportActivityToFolder(activity, folder, formats::ExportFormat::Gpx, &error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(*file, folder / formats::exportFileName(*activity, formats::ExportFormat::Gpx));
    // Overwrites the export with other text; the second export must replace it instead of adding a
    // second file.
    formats_test::writeText(*file, "stale");
    ASSERT_TRUE(
        formats::exportActivityToFolder(activity, folder, formats::ExportFormat::Gpx, &error));
    EXPECT_EQ(formats_test::readText(*file),
              formats::exportActivity(activity, formats::ExportFormat::Gpx));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1);

    // A plain file stands where a folder would have to be made, so the export fails and reports
    // why.
    const auto blocked = environment.dataDirectory() / "a-file";
    formats_test::writeText(blocked, "");
    EXPECT_FALSE(formats::exportActivityToFolder(activity, blocked / "exports",
                                                 formats::ExportFormat::Tcx, &error));
    EXPECT_NE(error.find("cannot be made"), std::string::npos) << error;
}

TEST_F(ActivityExportTest, KnowsItsFormatsByName) {
    // Names are matched without regard to case; unknown and empty names give no format, and the
    // name given back is lowercase.
    EXPECT_EQ(formats::exportFormatNamed("gpx"), formats::ExportFormat::Gpx);
    EXPECT_EQ(formats::exportFormatNamed("TCX"), formats::ExportFormat::Tcx);
    EXPECT_FALSE(formats::exportFormatNamed("qdx"));
    EXPECT_FALSE(formats::exportFormatNamed(""));
    EXPECT_STREQ(formats::exportFormatName(formats::ExportFormat::Tcx), "tcx");
}

}  // namespace
