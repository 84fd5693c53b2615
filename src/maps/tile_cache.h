#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/clock.h"

namespace SQLite {
class Database;
}

// One tile of a source, in the web map's numbering: x from the west, y from the north.
struct SMTileKey {
    std::string source;
    int zoom = 0;
    int x = 0;
    int y = 0;
};

struct SMCachedTile {
    std::string data;
    double fetchedAt = 0;  // seconds since 1970
};

struct SMTileCacheUse {
    std::int64_t tiles = 0;
    std::int64_t bytes = 0;
};

// The tiles fetched from web sources, kept in one SQLite file in the MBTiles layout: a
// `metadata` table and a `tiles` table with zoom_level, tile_column, tile_row (counted from the
// south, as MBTiles does) and tile_data, plus the source's name, the time the tile was fetched
// and the order of its last use. Storing past the size limit evicts the least recently used
// tiles. The cache holds nothing that cannot be fetched again: a file that is not a database is
// moved aside and a new one started. Any thread; calls are serialised.
class SMTileCache {
  public:
    static std::unique_ptr<SMTileCache> open(const std::filesystem::path& file,
                                             std::shared_ptr<platform::Clock> clock,
                                             std::string& error);
    ~SMTileCache();
    SMTileCache(const SMTileCache&) = delete;
    SMTileCache& operator=(const SMTileCache&) = delete;

    // The tile, counted as used now; none when it is not cached or cannot be read.
    std::optional<SMCachedTile> find(const SMTileKey& key);
    // Keeps `data` as the tile fetched now, then evicts the least recently used tiles until the
    // cache holds at most `limitBytes` of tile data. Returns false when the file refused it.
    bool store(const SMTileKey& key, const std::string& data, std::int64_t limitBytes);
    SMTileCacheUse use() const;
    bool clear(std::string& error);

  private:
    SMTileCache(std::unique_ptr<SQLite::Database> database, std::shared_ptr<platform::Clock> clock);
    void evictDownTo(std::int64_t limitBytes);

    mutable std::mutex mutex_;
    std::unique_ptr<SQLite::Database> database_;
    std::shared_ptr<platform::Clock> clock_;
    std::int64_t lastUse_ = 0;
    SMTileCacheUse use_;
};

// The MBTiles row of web tile row `y` at `zoom`: MBTiles counts rows from the south.
int mbtilesRow(int zoom, int y);
