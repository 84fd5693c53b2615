/*
 * Tests the "tiles" command by running it through runQuenta against a temporary data directory.
 * Each test imports packages, adds or chooses web sources, or clears the cache, then reads the
 * listing printed when no subcommand is given. Refused commands must say why, exit with 1 for
 * refused values or 2 for usage mistakes, and leave the listing unchanged.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "../cli/run_quenta.h"
#include "maps/map_settings.h"
#include "maps/tile_cache.h"
#include "platform/test_environment.h"
#include "tile_pictures.h"

namespace {

using cli_test::runQuenta;

class TilesCommandTest : public ::testing::Test {
  protected:
    std::filesystem::path data = platform::makeTemporaryDirectory("quenta-tiles");
    // The package path sits beside the data directory, named after it with .mbtiles added; the
    // destructor removes both.
    std::filesystem::path package = data.parent_path() / (data.filename().string() + ".mbtiles");

    ~TilesCommandTest() override {
        std::filesystem::remove_all(data);
        std::filesystem::remove(package);
    }

    // Puts "tiles" first and appends --data-dir, so every call works on this test's data
    // directory.
    cli_test::Outcome tiles(std::vector<std::string> words) {
        words.insert(words.begin(), "tiles");
        words.insert(words.end(), {"--data-dir", data.string()});
        return runQuenta(words);
    }
};

TEST_F(TilesCommandTest, AnImportedMapIsListedAndADamagedOneChangesNothing) {
    testing_support::writeMBTiles(package, "Hills", {{3, 1, 1, testing_support::makeTilePng(40)}});
    const auto imported = tiles({"import", package.string(), "--name", "hills"});
    EXPECT_EQ(imported.status, 0) << imported.err;
    // A single tile at zoom 3 gives a zoom range of 3-3.
    EXPECT_NE(imported.out.find("'hills' (zoom 3-3)"), std::string::npos) << imported.out;

    const auto listed = tiles({});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_NE(listed.out.find("  hills  Hills  zoom 3-3  offline map hills.mbtiles"),
              std::string::npos)
        << listed.out;
    // The star marks the chosen source, which importing left as openstreetmap.
    EXPECT_NE(listed.out.find("* openstreetmap"), std::string::npos) << listed.out;

    // Overwrites the package with plain text, so the next import must fail.
    std::ofstream(package, std::ios::trunc) << "not a map";
    const auto refused = tiles({"import", package.string(), "--name", "other"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("was not added"), std::string::npos) << refused.err;
    // The listing after the refusal matches the one before it.
    EXPECT_EQ(tiles({}).out, listed.out);
}

TEST_F(TilesCommandTest, AWebSourceIsAddedAndChosenAndTheCacheCleared) {
    const auto added = tiles({"add", "local", "http://127.0.0.1:9/{z}/{x}/{y}.png", "--title",
                              "Local", "--max-zoom", "15"});
    EXPECT_EQ(added.status, 0) << added.err;
    EXPECT_EQ(tiles({"use", "local"}).status, 0);
    {
        std::string error;
        // Opens the same cache file the command uses and stores one tile; the block releases the
        // cache before the command reads it.
        auto cache = SMTileCache::open(data / SMMapSettings::kCacheFileName,
                                       std::make_shared<platform::ManualClock>(), error);
        ASSERT_TRUE(cache) << error;
        ASSERT_TRUE(cache->store({"local", 2, 1, 1}, "tile", 1000));
    }
    const auto listed = tiles({});
    // The chosen source is now starred, and with no --min-zoom given its range starts at 0.
    EXPECT_NE(listed.out.find("* local  Local  zoom 0-15  http://127.0.0.1:9/{z}/{x}/{y}.png"),
              std::string::npos)
        << listed.out;
    EXPECT_NE(listed.out.find("Tile cache: 1 tiles"), std::string::npos) << listed.out;

    EXPECT_EQ(tiles({"clear"}).status, 0);
    // clear empties the cache whose size the listing reports.
    EXPECT_NE(tiles({}).out.find("Tile cache: 0 tiles"), std::string::npos);
}

TEST_F(TilesCommandTest, MistakesAreToldAndChangeNothing) {
    struct Case {
        std::vector<std::string> words;
        int status;
        const char* said;
    };
    // Status 2 marks usage mistakes (an unknown word, a missing argument, a zoom out of range);
    // status 1 marks requests that parse but are refused.
    const std::vector<Case> cases = {
        {{"bogus"}, 2, "see `quenta tiles --help`"},
        {{"import"}, 2, "see `quenta tiles --help`"},
        {{"use", "nowhere"}, 1, "no map source named 'nowhere'"},
        {{"add", "web", "ftp://x/{z}/{x}/{y}.png"}, 1, "starts with https:// or http://"},
        {{"add", "web", "https://x/{z}/{x}.png"}, 1, "needs {y}"},
        {{"add", "web", "https://x/{z}/{x}/{y}.png", "--max-zoom", "40"}, 2, "zoom level"},
        {{"add", "openstreetmap", "https://x/{z}/{x}/{y}.png"}, 1, "exists already"},
    };
    const auto before = tiles({}).out;
    for (const auto& test : cases) {
        const auto outcome = tiles(test.words);
        EXPECT_EQ(outcome.status, test.status) << test.words[0];
        EXPECT_NE(outcome.err.find(test.said), std::string::npos) << outcome.err;
    }
    // None of the mistakes changed the listing.
    EXPECT_EQ(tiles({}).out, before);
}

}  // namespace
