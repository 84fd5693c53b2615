/*
 * Tests the gps and info commands through cli_test::runQuenta, with every run getting the
 * fixture's temporary --data-dir appended. The tests check the fixes printed from a replayed
 * source, and the exit statuses and messages for a bad source, a bad count and a source that gives
 * no fixes. They also check how info reports the chosen positioning source, including the fallback
 * when the bundled track is missing.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "cli/command.h"
#include "run_quenta.h"
#include "platform/test_environment.h"

namespace {

using cli_test::Outcome;

class GpsCommandTest : public ::testing::Test {
  protected:
    ~GpsCommandTest() override { std::filesystem::remove_all(directory); }

    Outcome quenta(std::vector<std::string> words) {
        // The data directory goes after the test's own words, so every run stays away from the
        // user's real data.
        words.insert(words.end(), {"--data-dir", directory.string()});
        return cli_test::runQuenta(words);
    }

    std::filesystem::path directory = platform::makeTemporaryDirectory();
};

TEST_F(GpsCommandTest, PrintsTheFixesOfTheChosenSource) {
    // The replay source at maximum speed with --count 2 must print exactly two lines, one per fix,
    // which the newline count checks; each line gives latitude, longitude, altitude and two ±
    // values.
    const auto result = quenta({"gps", "--gps", "replay,speed=max", "--count", "2"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("37.2417382  -121.9723242  alt 104.0 m  ±5.0 m  ±10.0 m\n"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("37.2417128  -121.9723278  alt 104.0 m"), std::string::npos)
        << result.out;
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 2);
}

TEST_F(GpsCommandTest, FailsClearlyOnABadSourceOrNoFixes) {
    const auto badSpec = quenta({"gps", "--gps", "glonass"});
    EXPECT_EQ(badSpec.status, 1);
    EXPECT_NE(badSpec.err.find("--gps glonass: unknown positioning source"), std::string::npos)
        << badSpec.err;

    const auto badCount = quenta({"gps", "--gps", "scripted", "--count", "none"});
    // An unparsable --count is a usage mistake (status 2), while a bad source or a timeout is a
    // runtime failure (status 1).
    EXPECT_EQ(badCount.status, 2);

    // The scripted source yields no fixes here, so the 0.05 s timeout ends the command with an
    // error and nothing on standard output.
    const auto silent = quenta({"gps", "--gps", "scripted", "--timeout", "0.05"});
    EXPECT_EQ(silent.status, 1);
    EXPECT_NE(silent.err.find("no more fixes within"), std::string::npos) << silent.err;
    EXPECT_TRUE(silent.out.empty());
}

TEST_F(GpsCommandTest, InfoNamesTheSourceAndAMissingBundledTrackOnlyCostsThePositions) {
    const auto chosen = quenta({"info", "--gps", "gpsd:pi.local"});
    EXPECT_EQ(chosen.status, 0) << chosen.err;
    // A host given without a port is reported with port 2947 added.
    EXPECT_NE(chosen.out.find("positioning:    gpsd:pi.local:2947\n"), std::string::npos)
        << chosen.out;

    ::setenv("QUENTA_RESOURCES", directory.c_str(), 1);
    const auto withoutTrack = quenta({"info"});
    ::unsetenv("QUENTA_RESOURCES");
    EXPECT_EQ(withoutTrack.status, 0) << withoutTrack.err;
    EXPECT_NE(withoutTrack.err.find("running without a positioning source"), std::string::npos)
        << withoutTrack.err;
    EXPECT_NE(withoutTrack.out.find("positioning:    scripted\n"), std::string::npos)
        << withoutTrack.out;
}

}  // namespace
