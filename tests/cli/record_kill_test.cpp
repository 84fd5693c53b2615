#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <chrono>
#include <random>
#include <regex>
#include <set>
#include <thread>

#include "platform/test_environment.h"
#include "quenta_process.h"
#include "test_track.h"

namespace {

constexpr int kKills = 20;
constexpr int kLongestWaitMs = 2500;

// What the store file holds after a kill, read through a connection of the test's own (which
// also takes in what the killed program left in the write-ahead log).
struct StoreState {
    std::string integrity;
    std::set<std::int64_t> sampleIDs;
    std::string settings;  // the profile's preferences: name, value and record version
    // The newest unfinished recorded activity, the one the next start offers, and its samples.
    std::string unfinished;
    std::int64_t unfinishedSamples = 0;
    std::int64_t newestSamples = 0;  // of the newest activity of all
};

StoreState readStore(const std::filesystem::path& file) {
    SQLite::Database raw(file.string(), SQLite::OPEN_READWRITE);
    StoreState state;
    state.integrity = raw.execAndGet("PRAGMA integrity_check").getString();
    SQLite::Statement samples(raw, "SELECT id FROM SMGPSData");
    while (samples.executeStep()) state.sampleIDs.insert(samples.getColumn(0).getInt64());
    SQLite::Statement settings(
        raw, "SELECT name, value, z_version FROM SMPreferences ORDER BY name, id");
    while (settings.executeStep()) {
        state.settings += settings.getColumn(0).getString() + "=" +
                          settings.getColumn(1).getString() + " v" +
                          settings.getColumn(2).getString() + "\n";
    }
    const std::string countOf =
        "(SELECT COUNT(*) FROM SMGPSData WHERE SMGPSData.activity = SMActivity.id)";
    SQLite::Statement unfinished(raw, "SELECT uuid, " + countOf +
                                          " FROM SMActivity WHERE state != 4 AND manual = 0 "
                                          "ORDER BY createdTime DESC LIMIT 1");
    if (unfinished.executeStep()) {
        state.unfinished = unfinished.getColumn(0).getString();
        state.unfinishedSamples = unfinished.getColumn(1).getInt64();
    }
    SQLite::Statement newest(
        raw, "SELECT " + countOf + " FROM SMActivity ORDER BY createdTime DESC LIMIT 1");
    if (newest.executeStep()) state.newestSamples = newest.getColumn(0).getInt64();
    return state;
}

// The sample count of the last progress line a recording printed; 0 without one.
std::int64_t lastReportedSamples(const std::string& out) {
    static const std::regex progress("([0-9]+) samples");
    std::int64_t last = 0;
    for (std::sregex_iterator at(out.begin(), out.end(), progress), end; at != end; ++at)
        last = std::stoll((*at)[1]);
    return last;
}

// The real program, killed without warning at random moments of start-up and recording, over
// and over in one data directory, with options of its own for each run.
TEST(RecordKillTest, KilledAtRandomMomentsTheStoreKeepsEverythingAndTheNextStartRecovers) {
    const auto directory = platform::makeTemporaryDirectory();
    const auto store = directory / "QuentaDataStoreV7.sqlite";
    const auto longTrack = cli_test::writeTrack(directory / "long.gpx", {{4000, 3}});
    auto quenta = [&](std::vector<std::string> words) {
        words.insert(words.end(), {"--data-dir", directory.string()});
        return words;
    };
    const auto first =
        cli_test::QuentaProcess(
            quenta({"record", "--gps", cli_test::writeTrack(directory / "short.gpx", {{20, 3}}),
                    "--speed", "max"}))
            .finish();
    ASSERT_EQ(first.status, 0) << first.err;
    StoreState before = readStore(store);
    const std::string settings = before.settings;

    const auto seed = std::random_device{}();
    SCOPED_TRACE("random seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> waitMs(0, kLongestWaitMs);
    int recoveriesSeen = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        cli_test::QuentaProcess child(quenta({"record", "--gps", longTrack, "--speed", "max",
                                              "--auto-pause", "90", "--countdown", "5"}));
        ASSERT_TRUE(child.started());
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs(random)));
        const auto killed = child.killNow();
        ASSERT_EQ(killed.status, -1) << "it ended by itself: " << killed.err;

        const StoreState after = readStore(store);
        ASSERT_EQ(after.integrity, "ok");
        ASSERT_TRUE(std::includes(after.sampleIDs.begin(), after.sampleIDs.end(),
                                  before.sampleIDs.begin(), before.sampleIDs.end()))
            << "a sample stored before the kill is gone";
        EXPECT_GE(after.newestSamples, lastReportedSamples(killed.out))
            << "a sample the recording counted is not stored";
        EXPECT_EQ(after.settings, settings) << "the run's options reached the profile";
        const auto offered = killed.err.find("was left unfinished (");
        if (offered != std::string::npos) {
            ++recoveriesSeen;
            EXPECT_NE(killed.err.find("the activity " + before.unfinished + " was left"),
                      std::string::npos)
                << killed.err;
            EXPECT_GE(std::stoll(killed.err.substr(offered + 21)), before.unfinishedSamples);
        }
        before = after;
    }

    // A start that is left alone offers the last unfinished recording and records as usual.
    const auto last =
        cli_test::QuentaProcess(
            quenta({"record", "--gps", cli_test::writeTrack(directory / "last.gpx", {{20, 3}}),
                    "--speed", "max"}))
            .finish();
    EXPECT_EQ(last.status, 0) << last.err;
    if (!before.unfinished.empty()) {
        EXPECT_NE(last.err.find("the activity " + before.unfinished + " was left unfinished"),
                  std::string::npos)
            << last.err;
    }
    EXPECT_GT(recoveriesSeen, 0) << "no kill came late enough to see a recovery";
    EXPECT_EQ(readStore(store).settings, settings);
    std::filesystem::remove_all(directory);
}

}  // namespace
