/*
 * Tests SMTileCache, an MBTiles file of tiles keyed by source, zoom, column and row, with a byte
 * limit given to each store() call. The tests cover least-recently-used eviction that survives
 * reopening, replacement that counts a tile once, clearing, setting aside a file that is not a
 * database, and the north-to-south row flip in mbtilesRow. open() reopens the same file in the
 * test data directory with the fixture's clock and fails the test if it cannot.
 */
#include "maps/tile_cache.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/test_environment.h"

namespace {

class TileCacheTest : public ::testing::Test {
  protected:
    platform::TestEnvironment environment;
    std::filesystem::path file = environment.dataDirectory() / "tiles.mbtiles";

    std::unique_ptr<SMTileCache> open() {
        std::string error;
        auto cache = SMTileCache::open(file, environment.environment().clock, error);
        EXPECT_TRUE(cache) << error;
        return cache;
    }
};

// key(x) varies only the column, so each x is a different tile of one source, zoom and row.
SMTileKey key(int x) {
    return {"osm", 5, x, 7};
}

// Each tile is 100 bytes and the limit is 350. A fourth tile would make 400, so the least recently
// used one goes.
TEST_F(TileCacheTest, PastTheLimitTheLeastRecentlyUsedTilesGo) {
    auto cache = open();
    const std::string hundred(100, 'a');
    ASSERT_TRUE(cache->store(key(1), hundred, 350));
    ASSERT_TRUE(cache->store(key(2), hundred, 350));
    ASSERT_TRUE(cache->store(key(3), hundred, 350));
    // A find() counts as a use, which moves tile 1 ahead of tile 2.
    ASSERT_TRUE(cache->find(key(1)));  // 2 is now the least recently used
    ASSERT_TRUE(cache->store(key(4), hundred, 350));

    EXPECT_FALSE(cache->find(key(2)));
    for (int x : {1, 3, 4}) EXPECT_TRUE(cache->find(key(x))) << x;
    EXPECT_EQ(cache->use().tiles, 3);
    EXPECT_EQ(cache->use().bytes, 300);

    // The order of use and the totals outlive the program: after reopening, 1 and 3 (used before
    // 4 just above) go first.
    cache.reset();
    cache = open();
    EXPECT_EQ(cache->use().bytes, 300);
    ASSERT_TRUE(cache->store(key(5), std::string(200, 'b'), 350));
    EXPECT_FALSE(cache->find(key(1)));
    EXPECT_FALSE(cache->find(key(3)));
    EXPECT_TRUE(cache->find(key(4)));
    EXPECT_TRUE(cache->find(key(5)));
    EXPECT_EQ(cache->use().bytes, 300);
}

TEST_F(TileCacheTest, AStoredTileKeepsItsFetchTimeAndReplacingItCountsItOnce) {
    auto cache = open();
    ASSERT_TRUE(cache->store(key(1), "first", 1000));
    environment.clock().advance(60);
    ASSERT_TRUE(cache->store(key(1), "second!", 1000));
    const auto tile = cache->find(key(1));
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->data, "second!");
    // Replacing a tile gives it the time of the second store(), 60 s after the first.
    EXPECT_EQ(tile->fetchedAt, environment.clock().now().timeIntervalSince1970());
    EXPECT_EQ(cache->use().tiles, 1);
    // The total is 7 bytes, for "second!" only, not 5 + 7.
    EXPECT_EQ(cache->use().bytes, 7);
    // Tiles of other sources and rows are other tiles.
    EXPECT_FALSE(cache->find({"topo", 5, 1, 7}));
    EXPECT_FALSE(cache->find({"osm", 5, 1, 8}));
}

TEST_F(TileCacheTest, ClearingEmptiesTheCache) {
    auto cache = open();
    ASSERT_TRUE(cache->store(key(1), "tile", 1000));
    std::string error;
    ASSERT_TRUE(cache->clear(error)) << error;
    EXPECT_FALSE(cache->find(key(1)));
    EXPECT_EQ(cache->use().tiles, 0);
    cache.reset();
    // A reopened cache reports 0 bytes, so clearing also reached the file.
    EXPECT_EQ(open()->use().bytes, 0);
}

TEST_F(TileCacheTest, AFileThatIsNoDatabaseIsSetAsideForANewCache) {
    // 5000 bytes of 'x' are not an SQLite database. open() still succeeds, moves the file to
    // ".damaged" and starts an empty cache.
    std::ofstream(file) << std::string(5000, 'x');
    auto cache = open();
    ASSERT_TRUE(cache);
    EXPECT_TRUE(cache->store(key(1), "tile", 1000));
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".damaged"));
}

TEST(MBTilesRowTest, RowsCountFromTheSouth) {
    // The first argument acts as the zoom, and the result is 2^zoom − 1 − row: mbtilesRow(3, 2) =
    // 8 − 1 − 2 = 5.
    EXPECT_EQ(mbtilesRow(0, 0), 0);
    EXPECT_EQ(mbtilesRow(1, 0), 1);
    EXPECT_EQ(mbtilesRow(3, 2), 5);
}

}  // namespace
