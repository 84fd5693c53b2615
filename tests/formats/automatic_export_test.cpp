/*
 * Checks automatic export: the folder and format setting kept in the defaults, and an
 * AutomaticExport object that writes each activity once a save marks it complete. It writes only
 * while the object lives and a setting exists. The fixture collects log lines and the failure
 * notification's messages so the tests can see what was written or refused.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "data/core_data_context.h"
#include "formats/automatic_export.h"
#include "formats/track_import.h"
#include "formats_test_support.h"
#include "platform/log.h"

namespace {

class AutomaticExportTest : public formats_test::StoreTest {
  protected:
    AutomaticExportTest() {
        // The previous sink is kept so the destructor can put it back.
        previousSink = platform::setLogSink(
            [this](std::string_view line) { logged.push_back(std::string(line)); });
        // A failure notification carries its message as a std::string in the notification's
        // object.
        failedObserver = environment.environment().notifications->addObserver(
            formats::kAutomaticExportFailedNotification, [this](const platform::Notification& n) {
                failures.push_back(std::any_cast<std::string>(n.object));
            });
    }
    ~AutomaticExportTest() override { platform::setLogSink(previousSink); }

    void exportTo(const std::filesystem::path& where, formats::ExportFormat format) {
        std::string error;
        ASSERT_TRUE(formats::setAutomaticExportSetting(
            formats::AutomaticExportSetting{where, format}, &error))
            << error;
    }

    // A missing folder counts as no exports rather than an error.
    std::vector<std::filesystem::path> exported() const {
        std::vector<std::filesystem::path> files;
        if (!std::filesystem::exists(folder)) return files;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            files.push_back(entry.path());
        return files;
    }

    // Imports a short GPX run and returns its activity, or nullptr if the import reported a
    // problem.
    std::shared_ptr<SMActivity> importRun(int startSecond = 0) {
        const auto result = formats::importTrackText(
            formats_test::gpx("<trk><trkseg>" + formats_test::straightRun(60, 3, 1, startSecond) +
                              "</trkseg></trk>"),
            nullptr);
        EXPECT_FALSE(result.problem);
        return result.problem ? nullptr : result.tracks.front().activity;
    }

    platform::LogSink previousSink;
    std::vector<std::string> logged;
    std::vector<std::string> failures;
    platform::ObserverToken failedObserver;
    std::filesystem::path folder = environment.dataDirectory() / "exports";
};

TEST_F(AutomaticExportTest, TheSettingLivesInTheSettingsFile) {
    EXPECT_FALSE(formats::automaticExportSetting());
    exportTo(folder, formats::ExportFormat::Tcx);
    // Reloading the defaults shows the setting was stored, not just held in memory.
    environment.reloadDefaults();
    const auto setting = formats::automaticExportSetting();
    ASSERT_TRUE(setting);
    EXPECT_EQ(setting->folder, folder);
    EXPECT_EQ(setting->format, formats::ExportFormat::Tcx);

    // An unknown stored format name reads back as GPX.
    environment.environment().defaults->setString(formats::kAutomaticExportFormatKey, "kml");
    EXPECT_EQ(formats::automaticExportSetting()->format, formats::ExportFormat::Gpx);

    std::string error;
    ASSERT_TRUE(formats::setAutomaticExportSetting(std::nullopt, &error)) << error;
    environment.reloadDefaults();
    EXPECT_FALSE(formats::automaticExportSetting());
}

// One export per activity a save completes. A recording is not written while running, only when a
// save marks it complete; a rename does not write it again, and a manual activity is never
// written.
TEST_F(AutomaticExportTest, WritesEveryActivityASaveFinishes) {
    formats::AutomaticExport automaticExport;
    exportTo(folder, formats::ExportFormat::Gpx);

    const auto imported = importRun();
    ASSERT_EQ(exported().size(), 1u);
    EXPECT_EQ(exported()[0].filename(),
              formats::exportFileName(*imported, formats::ExportFormat::Gpx));
    EXPECT_EQ(formats_test::readText(exported()[0]),
              formats::exportActivity(imported, formats::ExportFormat::Gpx));

    // A recording: stored while it runs, written once it is saved as finished.
    auto recording = dao.addActivityWithStartTime(platform::Date(1.8e9), typeLabelled("Running"));
    recording->setState(SMActivity::kStateRecording);
    auto segment = dao.addTimedSegmentWithStartTime(platform::Date(1.8e9), recording);
    dao.addGPSDataToActivity(recording, segment,
                             platform::Location{52, 5, 0, 5, -1, platform::Date(1.8e9)}, 0);
    EXPECT_EQ(exported().size(), 1u);
    recording->setState(SMActivity::kStateComplete);
    dao.saveUpdates();
    EXPECT_EQ(exported().size(), 2u);
    // Later changes that leave the state alone write nothing again.
    dao.addLabel("renamed", recording);
    EXPECT_EQ(exported().size(), 2u);

    // An activity entered by hand has no track to write.
    dao.createManualActivityWithLabel("swim", typeLabelled("Running"), 1800, platform::Date(1.9e9),
                                      1.5);
    EXPECT_EQ(exported().size(), 2u);
    EXPECT_TRUE(failures.empty());
    // Two log lines, one for the import and one for the completed recording, match the two files.
    EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                            [](const auto& line) { return line.starts_with("exported activity"); }),
              2);
}

TEST_F(AutomaticExportTest, AFailureIsReportedAndTheActivityStaysStored) {
    formats::AutomaticExport automaticExport;
    // A file occupies the export folder's path, so the subfolder cannot be created.
    formats_test::writeText(folder, "a file where the folder should be");
    exportTo(folder / "runs", formats::ExportFormat::Tcx);
    const auto imported = importRun();
    ASSERT_TRUE(imported);
    ASSERT_EQ(failures.size(), 1u);
    // The failure names the activity's uuid and the cause.
    EXPECT_NE(failures[0].find(imported->uuid()), std::string::npos) << failures[0];
    EXPECT_NE(failures[0].find("cannot be made"), std::string::npos) << failures[0];
    EXPECT_NE(std::find(logged.begin(), logged.end(), failures[0]), logged.end());
    ASSERT_EQ(activities().size(), 1u);
    // The failed export neither removes the activity nor leaves unsaved changes behind.
    EXPECT_FALSE(SMCoreDataContext::getSharedDataContext()->hasChanges());
}

TEST_F(AutomaticExportTest, WritesNothingWithoutTheSettingOrOnceStopped) {
    {
        formats::AutomaticExport automaticExport;
        importRun();
    }
    exportTo(folder, formats::ExportFormat::Gpx);
    importRun(600);
    EXPECT_TRUE(exported().empty());
    EXPECT_TRUE(failures.empty());
}

}  // namespace
