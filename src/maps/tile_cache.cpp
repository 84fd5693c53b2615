/*
 * Keeps fetched tiles in an SQLite file laid out like MBTiles. Each tile is keyed by source, zoom,
 * column and row counted from the south, and carries a fetch time for freshness and a use counter
 * for eviction. The totals in use_ and the counter lastUse_ are read from the file once, in the
 * constructor, then kept in step by find, store, evictDownTo and clear under the mutex, so use()
 * never queries the database. open sets aside a file it cannot open and starts a new one. store
 * evicts least recently used tiles in the same transaction as its insert.
 */
#include "maps/tile_cache.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <vector>

#include "platform/log.h"

namespace {

// Safe to run on every open: IF NOT EXISTS and INSERT OR IGNORE leave an existing file's tables
// and metadata as they are.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS metadata (name TEXT PRIMARY KEY, value TEXT);
CREATE TABLE IF NOT EXISTS tiles (
    source TEXT NOT NULL,
    zoom_level INTEGER NOT NULL,
    tile_column INTEGER NOT NULL,
    tile_row INTEGER NOT NULL,
    tile_data BLOB NOT NULL,
    fetched_at REAL NOT NULL,
    last_use INTEGER NOT NULL,
    PRIMARY KEY (source, zoom_level, tile_column, tile_row));
CREATE INDEX IF NOT EXISTS tiles_by_last_use ON tiles (last_use);
INSERT OR IGNORE INTO metadata VALUES ('name', 'Quenta tile cache'), ('type', 'baselayer'),
    ('version', '1'), ('format', 'png');
)";

std::unique_ptr<SQLite::Database> openDatabase(const std::filesystem::path& file) {
    auto database = std::make_unique<SQLite::Database>(
        file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_FULLMUTEX);
    // Write-ahead logging, which is why open removes the -wal and -shm files when it starts a new
    // file.
    database->exec("PRAGMA journal_mode=WAL");
    database->exec(kSchema);
    return database;
}

void bindKey(SQLite::Statement& statement, const SMTileKey& key) {
    statement.bind(1, key.source);
    statement.bind(2, key.zoom);
    statement.bind(3, key.x);
    // Binds the key as placeholders 1 to 4, so the statement must list source, zoom, column and
    // row in that order.
    statement.bind(4, mbtilesRow(key.zoom, key.y));
}

}  // namespace

int mbtilesRow(int zoom, int y) {
    // Flips y between numbering from the north and from the south, e.g. zoom 3: y 0 becomes 7 and
    // y 7 becomes 0.
    return (1 << zoom) - 1 - y;
}

SMTileCache::SMTileCache(std::unique_ptr<SQLite::Database> database,
                         std::shared_ptr<platform::Clock> clock)
    : database_(std::move(database)), clock_(std::move(clock)) {
    SQLite::Statement totals(*database_,
                             "SELECT COUNT(*), COALESCE(SUM(LENGTH(tile_data)), 0), "
                             "COALESCE(MAX(last_use), 0) FROM tiles");
    totals.executeStep();
    use_ = {totals.getColumn(0).getInt64(), totals.getColumn(1).getInt64()};
    // The counter continues from the highest stored value, so uses made from now on rank after
    // every earlier one.
    lastUse_ = totals.getColumn(2).getInt64();
}

SMTileCache::~SMTileCache() = default;

std::unique_ptr<SMTileCache> SMTileCache::open(const std::filesystem::path& file,
                                               std::shared_ptr<platform::Clock> clock,
                                               std::string& error) {
    try {
        // Any exception from opening, from the schema or from reading the totals falls through to
        // a fresh start.
        return std::unique_ptr<SMTileCache>(new SMTileCache(openDatabase(file), clock));
    } catch (const std::exception& failure) {
        platform::log("tile cache " + file.string() + " is unusable (" + failure.what() +
                      "); starting a new one");
    }
    std::error_code ignored;
    const auto aside = file.string() + ".damaged";
    std::filesystem::rename(file, aside, ignored);
    // The old database's log and shared-memory files are removed so the new file does not pick
    // them up.
    for (const char* suffix : {"-wal", "-shm"})
        std::filesystem::remove(file.string() + suffix, ignored);
    try {
        return std::unique_ptr<SMTileCache>(new SMTileCache(openDatabase(file), clock));
    } catch (const std::exception& failure) {
        // Only this second failure reaches `error`; the first was logged.
        error = "the tile cache " + file.string() + " cannot be opened: " + failure.what();
        return nullptr;
    }
}

std::optional<SMCachedTile> SMTileCache::find(const SMTileKey& key) {
    std::lock_guard lock(mutex_);
    try {
        SQLite::Statement select(*database_,
                                 "SELECT tile_data, fetched_at FROM tiles WHERE source = ? AND "
                                 "zoom_level = ? AND tile_column = ? AND tile_row = ?");
        bindKey(select, key);
        if (!select.executeStep()) return std::nullopt;
        const auto data = select.getColumn(0);
        SMCachedTile tile{std::string(static_cast<const char*>(data.getBlob()),
                                      static_cast<std::size_t>(data.getBytes())),
                          select.getColumn(1).getDouble()};
        // A read counts as a use: the tile takes the next counter value, which puts it last in
        // line for eviction.
        SQLite::Statement touch(*database_,
                                "UPDATE tiles SET last_use = ? WHERE source = ? AND "
                                "zoom_level = ? AND tile_column = ? AND tile_row = ?");
        touch.bind(1, static_cast<std::int64_t>(++lastUse_));
        touch.bind(2, key.source);
        touch.bind(3, key.zoom);
        touch.bind(4, key.x);
        touch.bind(5, mbtilesRow(key.zoom, key.y));
        touch.exec();
        return tile;
    } catch (const std::exception& failure) {
        platform::log(std::string("tile cache: a tile cannot be read: ") + failure.what());
        // A failed read is reported as a missing tile.
        return std::nullopt;
    }
}

bool SMTileCache::store(const SMTileKey& key, const std::string& data, std::int64_t limitBytes) {
    std::lock_guard lock(mutex_);
    try {
        SQLite::Transaction transaction(*database_);
        SQLite::Statement previous(*database_,
                                   "SELECT LENGTH(tile_data) FROM tiles WHERE source = ? AND "
                                   "zoom_level = ? AND tile_column = ? AND tile_row = ?");
        bindKey(previous, key);
        // The size of the tile being replaced is subtracted later, so the byte total changes only
        // by the difference.
        const std::int64_t replaced = previous.executeStep() ? previous.getColumn(0).getInt64() : 0;
        // Tells a new tile from a replacement, so the tile count rises only for new ones.
        const bool existed = previous.hasRow();
        SQLite::Statement insert(*database_,
                                 "INSERT OR REPLACE INTO tiles (source, zoom_level, tile_column, "
                                 "tile_row, tile_data, fetched_at, last_use) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?)");
        bindKey(insert, key);
        insert.bind(5, data.data(), static_cast<int>(data.size()));
        insert.bind(6, clock_->now().timeIntervalSince1970());
        // The counter itself advances only after the commit, so a failed store uses up no value.
        insert.bind(7, static_cast<std::int64_t>(lastUse_ + 1));
        insert.exec();
        // The totals are restored if eviction or the commit throws. The Transaction then rolls
        // back when it is destroyed without a commit.
        const auto before = use_;
        use_.bytes += static_cast<std::int64_t>(data.size()) - replaced;
        if (!existed) ++use_.tiles;
        try {
            // The new tile has the highest last_use, so it is evicted only after every other tile,
            // e.g. when it alone is larger than the limit.
            evictDownTo(limitBytes);
            transaction.commit();
        } catch (...) {
            use_ = before;
            throw;
        }
        ++lastUse_;
        return true;
    } catch (const std::exception& failure) {
        platform::log(std::string("tile cache: a tile cannot be stored: ") + failure.what());
        return false;
    }
}

void SMTileCache::evictDownTo(std::int64_t limitBytes) {
    // At or under the limit nothing is deleted.
    if (use_.bytes <= limitBytes) return;
    // Chosen first and deleted after, so that the reading statement never sees its table change.
    std::vector<std::int64_t> evicted;
    std::int64_t freed = 0;
    SQLite::Statement oldest(*database_,
                             "SELECT rowid, LENGTH(tile_data) FROM tiles ORDER BY last_use, rowid");
    // Rows are taken oldest first, ties by rowid, until what remains fits the limit or no rows are
    // left.
    while (use_.bytes - freed > limitBytes && oldest.executeStep()) {
        evicted.push_back(oldest.getColumn(0).getInt64());
        freed += oldest.getColumn(1).getInt64();
    }
    // Ends the read before any row is deleted.
    oldest.reset();
    SQLite::Statement remove(*database_, "DELETE FROM tiles WHERE rowid = ?");
    for (auto rowid : evicted) {
        remove.bind(1, rowid);
        remove.exec();
        remove.reset();
    }
    use_.bytes -= freed;
    use_.tiles -= static_cast<std::int64_t>(evicted.size());
}

SMTileCacheUse SMTileCache::use() const {
    std::lock_guard lock(mutex_);
    return use_;
}

bool SMTileCache::clear(std::string& error) {
    std::lock_guard lock(mutex_);
    try {
        database_->exec("DELETE FROM tiles");
        // VACUUM shrinks the file after the delete. The totals are zeroed only once both steps
        // have succeeded.
        database_->exec("VACUUM");
        use_ = {};
        return true;
    } catch (const std::exception& failure) {
        error = std::string("the tile cache cannot be emptied: ") + failure.what();
        return false;
    }
}
