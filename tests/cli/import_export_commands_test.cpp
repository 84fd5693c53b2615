/*
 * Tests the import and export commands and the import progress lines, running cli::runQuenta
 * in-process on the fixture's own data directory. Imports of a resource track, of GPX files the
 * tests write, and of broken or missing files check the per-file messages, duplicate detection and
 * the history listing. Export tests check the GPX and TCX output and the file names of a folder
 * export. They also check the automatic export that a later import triggers until it is switched
 * off. A final test drives cli::ImportProgressLines directly.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "cli/command.h"
#include "cli/import_progress.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/test_environment.h"
#include "platform/xml.h"

namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// A track from the program's resources, used where a real recorded file is needed.
const std::filesystem::path kShippedTrack =
    platform::resourcesDirectory() / "tracks" / "garmin-activity.gpx";

// Each command runs as a separate program run would, on a data directory of the test's own.
class ImportExportCommandsTest : public ::testing::Test {
  protected:
    ~ImportExportCommandsTest() override { std::filesystem::remove_all(directory); }

    Outcome quenta(std::vector<std::string> words) {
        words.push_back("--data-dir");
        // A data subdirectory keeps the input files that write creates outside the store.
        words.push_back((directory / "data").string());
        std::istringstream in;
        std::ostringstream out;
        std::ostringstream err;
        const int status = cli::runQuenta(words, {in, out, err});
        return {status, out.str(), err.str()};
    }

    std::filesystem::path write(const std::string& name, const std::string& text) {
        const auto file = directory / name;
        // Binary mode writes the text byte for byte, with no newline translation.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    // Parsed with exceptions on, so unparsable history output throws and fails the test.
    nlohmann::json history() { return nlohmann::json::parse(quenta({"history", "--json"}).out); }

    // The uuid in an "imported UUID:" line.
    static std::string importedId(const std::string& out) {
        std::smatch match;
        // Finds the first "imported " followed by 36 upper-case hex digits or hyphens and a colon.
        // Returns an empty string when there is none, which the tests assert against.
        return std::regex_search(out, match, std::regex("imported ([0-9A-F-]{36}):"))
                   ? match[1].str()
                   : "";
    }

    std::filesystem::path directory = platform::makeTemporaryDirectory();
};

TEST_F(ImportExportCommandsTest, ImportsATrackOnceAndListsItInTheHistory) {
    const auto first = quenta({"import", kShippedTrack.string()});
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string id = importedId(first.out);
    ASSERT_FALSE(id.empty()) << first.out;
    EXPECT_NE(first.out.find("Running, 12.8"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("'casual stroll'"), std::string::npos) << first.out;

    // Importing the same file again must still give status 0 but add nothing; the message names
    // the track, its line and the uuid from the first import.
    const auto second = quenta({"import", kShippedTrack.string()});
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_NE(second.out.find("the track 'casual stroll' (line 13) was imported before, as " + id +
                              "; nothing added"),
              std::string::npos)
        << second.out;

    const auto listed = history();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["uuid"], id);
    EXPECT_EQ(listed[0]["startTime"], "2017-07-29T14:46:35.000Z");
    EXPECT_EQ(listed[0]["activityType"], "Running");
}

TEST_F(ImportExportCommandsTest, NamesEachBadFileWithItsLineAndImportsTheOthers) {
    const auto good = write("good.gpx", R"(<gpx version="1.1"><trk><trkseg>
<trkpt lat="52" lon="5"><time>2024-05-01T08:00:00Z</time></trkpt>
<trkpt lat="52.001" lon="5"><time>2024-05-01T08:01:00Z</time></trkpt>
</trkseg></trk></gpx>)");
    const auto backwards = write("backwards.gpx", R"(<gpx version="1.1"><trk><trkseg>
<trkpt lat="52" lon="5"><time>2024-05-01T08:00:00Z</time></trkpt>
<trkpt lat="52.001" lon="5"><time>2024-05-01T07:00:00Z</time></trkpt>
</trkseg></trk></gpx>)");
    const auto notXml = write("notes.txt", "my run was great\n");
    // Four files: one whose time goes backwards, one good, one not XML, one missing. Each failure
    // is reported as path:line or with its own message, the good file is still imported, and the
    // status is 1 because three failed.
    const auto result = quenta({"import", backwards.string(), good.string(), notXml.string(),
                                (directory / "gone.tcx").string(), "--type", "walking"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find(backwards.string() + ":3: the time goes backwards"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find(notXml.string() + ":1: this is not well-formed XML"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("gone.tcx: there is no such file; nothing was imported from it"),
              std::string::npos)
        << result.err;
    // The progress line counts files in command-line order, so the good file is number 2 of 4.
    EXPECT_NE(result.err.find("importing 2 of 4: " + good.string()), std::string::npos);
    EXPECT_NE(result.err.find("3 of 4 files could not be imported"), std::string::npos);
    EXPECT_NE(result.out.find(good.string() + ": imported"), std::string::npos);
    // 0.001 degree north in one minute prints as 0.11 km and 01:00, and --type walking gives the
    // type Walking.
    EXPECT_NE(result.out.find("Walking, 0.11 km, 01:00"), std::string::npos) << result.out;
    EXPECT_EQ(history().size(), 1u);
}

TEST_F(ImportExportCommandsTest, ImportRefusesAnUnknownTypeAndNoFiles) {
    // An unknown --type is a usage mistake (status 2), and nothing is imported, which the empty
    // history confirms.
    const auto unknown = quenta({"import", kShippedTrack.string(), "--type", "rowing"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("no activity type 'rowing'"), std::string::npos);
    EXPECT_EQ(quenta({"import"}).status, 2);
    EXPECT_TRUE(history().empty());
}

TEST_F(ImportExportCommandsTest, ExportsOneActivityAsGpxOrTcxAndAllIntoAFolder) {
    const std::string id = importedId(quenta({"import", kShippedTrack.string()}).out);
    ASSERT_FALSE(id.empty());
    const auto gpx = quenta({"export", "--format", "gpx", id});
    ASSERT_EQ(gpx.status, 0) << gpx.err;
    const auto gpxDocument = platform::xml::Document::parse(gpx.out);
    ASSERT_TRUE(gpxDocument);
    EXPECT_EQ(gpxDocument->root().name(), "gpx");
    // The format may be given as "--format=tcx" as well as "--format tcx".
    const auto tcx = quenta({"export", "--format=tcx", id});
    ASSERT_EQ(tcx.status, 0) << tcx.err;
    const auto tcxDocument = platform::xml::Document::parse(tcx.out);
    ASSERT_TRUE(tcxDocument);
    EXPECT_EQ(tcxDocument->root().name(), "TrainingCenterDatabase");

    const auto folder = directory / "all";
    const auto all = quenta({"export", "--all", folder.string(), "--format", "tcx"});
    ASSERT_EQ(all.status, 0) << all.err;
    // A folder export names each file after its start time, with hyphens in place of colons, then
    // an underscore, the uuid and the format's extension. It prints each path on standard output
    // and a summary on standard error.
    const auto file = folder / ("2017-07-29T14-46-35_" + id + ".tcx");
    EXPECT_EQ(all.out, file.string() + "\n");
    EXPECT_NE(all.err.find("exported 1 activities to " + folder.string()), std::string::npos);
    std::ifstream in(file);
    std::stringstream written;
    written << in.rdbuf();
    // The file from the folder export must match the single-activity TCX export byte for byte.
    EXPECT_EQ(written.str(), tcx.out);

    const auto unknown = quenta({"export", "--format", "kml", id});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("unknown format 'kml'"), std::string::npos);
    // The folder export refuses an unknown format with status 2 too.
    EXPECT_EQ(quenta({"export", "--all", folder.string(), "--format", "qdx"}).status, 2);
}

TEST_F(ImportExportCommandsTest, TheAutomaticExportWritesEveryFinishedActivityUntilSwitchedOff) {
    const auto folder = directory / "auto";
    const auto on = quenta({"export", "--auto-export", folder.string(), "--format", "gpx"});
    ASSERT_EQ(on.status, 0) << on.err;
    EXPECT_EQ(on.out, "every finished activity is now written to " + folder.string() + " as gpx\n");

    std::string logged;
    // The log sink is swapped for one that collects lines, so the automatic export's log message
    // can be checked; the previous sink is restored right after the import.
    const auto previousSink =
        platform::setLogSink([&](std::string_view line) { logged += std::string(line) + "\n"; });
    const auto imported = quenta({"import", kShippedTrack.string()});
    platform::setLogSink(previousSink);
    const std::string id = importedId(imported.out);
    const auto file = folder / ("2017-07-29T14-46-35_" + id + ".gpx");
    EXPECT_TRUE(std::filesystem::exists(file)) << imported.err;
    EXPECT_NE(logged.find("exported activity " + id + " to " + file.string()), std::string::npos)
        << logged;

    // Once the export is off, the earlier file is removed and another track imported; the folder
    // must then stay empty.
    const auto off = quenta({"export", "--auto-export", "off"});
    EXPECT_EQ(off.out, "automatic export is off\n");
    std::filesystem::remove(file);
    EXPECT_EQ(quenta({"import", write("short.gpx", R"(<gpx><trk><trkseg>
<trkpt lat="52" lon="5"><time>2024-05-01T08:00:00Z</time></trkpt>
<trkpt lat="52.001" lon="5"><time>2024-05-01T08:01:00Z</time></trkpt>
</trkseg></trk></gpx>)")
                                    .string()})
                  .status,
              0);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// Each call passes (done, total). For 30000 points exactly one line is written per tenth, from 10
// % to 100 %, each prefixed with "quenta: " and the file name.
TEST(ImportProgressLinesTest, ShowsTenthsOfLargeFilesOnly) {
    std::ostringstream err;
    cli::ImportProgressLines large("long.gpx", err);
    for (std::size_t done = 1; done <= 30000; ++done) large(done, 30000);
    std::string expected;
    for (int percent = 10; percent <= 100; percent += 10)
        expected += "quenta: long.gpx: " + std::to_string(percent) + " % of 30000 points\n";
    EXPECT_EQ(err.str(), expected);

    std::ostringstream quiet;
    cli::ImportProgressLines small("short.gpx", quiet);
    // A file of exactly kLargeFileFixes points still counts as small, so no line is written at
    // all.
    for (std::size_t done = 1; done <= cli::ImportProgressLines::kLargeFileFixes; ++done)
        small(done, cli::ImportProgressLines::kLargeFileFixes);
    EXPECT_TRUE(quiet.str().empty());
}

}  // namespace
