/*
 * Tests the history, report and bests commands on tracks brought in through the import command.
 * Each run uses a data subdirectory of the fixture's temporary directory. importTrack writes a GPX
 * file of a straight northbound track, timed relative to the system clock, and imports it. json
 * runs a --json command, expects status 0 and parses its output. The tests compare the listed
 * activities with the report sums and the per-kilometre bests, and check that bad options give
 * status 2.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/clock.h"
#include "platform/iso8601.h"
#include "platform/paths.h"
#include "platform/test_environment.h"
#include "run_quenta.h"

namespace {

// The commands read the store as separate program runs would, on system time: the tracks are
// written relative to now so that they fall inside the reports' periods.
class HistoryReportCommandsTest : public ::testing::Test {
  protected:
    ~HistoryReportCommandsTest() override { std::filesystem::remove_all(directory); }

    cli_test::Outcome quenta(std::vector<std::string> words) {
        words.push_back("--data-dir");
        // The store lives in a subdirectory, so the GPX files importTrack writes sit beside it
        // rather than inside it.
        words.push_back((directory / "data").string());
        return cli_test::runQuenta(words);
    }
    nlohmann::json json(std::vector<std::string> words) {
        const auto outcome = quenta(std::move(words));
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        // With exceptions off, bad output parses to a discarded value instead of throwing; a
        // failing command then shows as a failed expectation with its error text rather than an
        // aborted test.
        return nlohmann::json::parse(outcome.out, nullptr, false);
    }

    // A straight track heading north at `metresPerSecond`, a point every 10 seconds, starting
    // `daysAgo` days before now; imported as `type`.
    void importTrack(const std::string& name, double daysAgo, int points, double metresPerSecond,
                     const std::string& type) {
        // 86400 seconds a day; a fractional daysAgo moves the start by part of a day.
        const auto start = platform::SystemClock().now().dateByAddingTimeInterval(-daysAgo * 86400);
        std::ostringstream gpx;
        gpx << "<gpx version=\"1.1\"><trk><name>" << name << "</name><trkseg>\n";
        for (int i = 0; i < points; ++i) {
            // Point i lies i * 10 * metresPerSecond metres from the start: at 3 m/s that is 30 m a
            // step.
            const double metres = i * 10 * metresPerSecond;
            // Dividing by 111 195 m, about one degree of latitude, turns metres north into
            // degrees; the longitude stays at 5.
            gpx << "<trkpt lat=\"" << 52.0 + metres / 111'195.0 << "\" lon=\"5\"><time>"
                << platform::formatIso8601(start.dateByAddingTimeInterval(i * 10.0))
                << "</time></trkpt>\n";
        }
        gpx << "</trkseg></trk></gpx>\n";
        const auto file = directory / (name + ".gpx");
        // The temporary stream is flushed and closed at the end of this statement, before import
        // reads the file.
        std::ofstream(file) << gpx.str();
        const auto imported = quenta({"import", file.string(), "--type", type});
        ASSERT_EQ(imported.status, 0) << imported.err;
    }

    std::filesystem::path directory = platform::makeTemporaryDirectory();
};

TEST_F(HistoryReportCommandsTest, HistoryLimitAndSince) {
    // The tracks start 20 days and 1 day ago. Both --since ten days ago and --limit 1 leave only
    // "new", so the limit keeps the newest.
    importTrack("old", 20, 40, 3, "running");
    importTrack("new", 1, 40, 3, "running");
    EXPECT_EQ(json({"history", "--json"}).size(), 2u);
    const auto newest = json({"history", "--limit", "1", "--json"});
    ASSERT_EQ(newest.size(), 1u);
    EXPECT_EQ(newest[0]["label"], "new");
    const auto tenDaysAgo = platform::formatIso8601(
        platform::SystemClock().now().dateByAddingTimeInterval(-10 * 86400));
    const auto recent = json({"history", "--since", tenDaysAgo, "--json"});
    ASSERT_EQ(recent.size(), 1u);
    EXPECT_EQ(recent[0]["label"], "new");
    EXPECT_TRUE(json({"history", "--since", "2999-01-01", "--json"}).empty());

    // Each bad value must give status 2 and an error naming the option. The last value is shaped
    // like a date but names a day that does not exist.
    for (const auto& bad :
         std::vector<std::vector<std::string>>{{"history", "--limit", "0"},
                                               {"history", "--limit", "many"},
                                               {"history", "--since", "yesterday"},
                                               {"history", "--since", "2026-02-30"}}) {
        const auto outcome = quenta(bad);
        EXPECT_EQ(outcome.status, 2) << bad[1] << " " << bad[2];
        EXPECT_NE(outcome.err.find(bad[1]), std::string::npos) << outcome.err;
    }
}

TEST_F(HistoryReportCommandsTest, ReportSumsTheDistancesTheHistoryLists) {
    // 121 points 10 s apart make 120 intervals, or 1200 s: 3.6 km at 3 m/s and 9.6 km at 8 m/s.
    importTrack("run", 1, 121, 3, "running");    // 3.6 km
    importTrack("ride", 40, 121, 8, "cycling");  // 9.6 km, weeks earlier
    const auto listed = json({"history", "--json"});
    ASSERT_EQ(listed.size(), 2u);

    // For both periods, each series' values must add up to that activity's listed distance within
    // 6 m. So even the weekly report, with at most 12 labels, must cover the 40-day-old ride.
    for (const std::string period : {"--weekly", "--monthly"}) {
        const auto report = json({"report", period, "--json"});
        EXPECT_EQ(report["unit"], "km");
        EXPECT_EQ(report["period"], period.substr(2));
        // A weekly report has at most 12 labels and a monthly one at most 6, and every series
        // holds one value per label.
        EXPECT_LE(report["labels"].size(), period == "--weekly" ? 12u : 6u);
        std::map<std::string, double> sums;
        for (const auto& series : report["series"]) {
            ASSERT_EQ(series["values"].size(), report["labels"].size());
            for (const auto& value : series["values"]) sums[series["name"]] += value.get<double>();
        }
        for (const auto& activity : listed) {
            EXPECT_NEAR(sums[activity["activityType"]], activity["kmDistance"].get<double>(), 0.006)
                << period << " " << activity["activityType"];
        }
    }
    // --type matches regardless of case, and the report then holds only that one series, named
    // "Running".
    const auto running = json({"report", "--weekly", "--type", "RUNNING", "--json"});
    ASSERT_EQ(running["series"].size(), 1u);
    EXPECT_EQ(running["series"][0]["name"], "Running");
    const auto text = quenta({"report", "--energy"});
    EXPECT_EQ(text.status, 0);
    // rfind at position 0 checks that the text starts with the title: --energy with no period
    // gives the monthly report in cal.
    EXPECT_EQ(text.out.rfind("Energy, monthly (cal)\n", 0), 0u) << text.out;

    EXPECT_EQ(quenta({"report", "--weekly", "--monthly"}).status, 2);
    // An unknown type is refused with status 2, and the message lists a known name such as
    // 'Running'.
    const auto unknown = quenta({"report", "--type", "Rowing"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("'Running'"), std::string::npos) << unknown.err;
}

TEST_F(HistoryReportCommandsTest, BestsPerWholeKilometre) {
    // Both tracks cover 3.6 km, and 91 points give 900 s at 4 m/s. So "fast" must hold the best
    // time for each of kilometres 1 to 3.
    importTrack("slow", 3, 121, 3, "running");  // 3.6 km at 3 m/s
    importTrack("fast", 2, 91, 4, "running");   // 3.6 km at 4 m/s
    const auto bests = json({"bests", "--type", "running", "--json"});
    ASSERT_EQ(bests.size(), 1u);
    EXPECT_EQ(bests[0]["unit"], "km");
    const auto& times = bests[0]["bests"];
    ASSERT_EQ(times.size(), 3u);
    for (std::size_t i = 0; i < times.size(); ++i) {
        EXPECT_EQ(times[i]["distance"], i + 1);
        EXPECT_EQ(times[i]["label"], "fast");
        // 250 s a kilometre at 4 m/s, give or take the 10-second sampling.
        EXPECT_NEAR(times[i]["duration"].get<double>(), 250.0 * (i + 1), 10.0) << i;
    }
    const auto all = json({"bests", "--json"});
    // Without --type there is one entry per activity type, and the second entry, a type with no
    // activities, has an empty list of bests.
    ASSERT_GE(all.size(), 2u) << "every activity type";
    EXPECT_TRUE(all[1]["bests"].empty());
    EXPECT_EQ(quenta({"bests", "--type", "Rowing"}).status, 2);
}

}  // namespace
