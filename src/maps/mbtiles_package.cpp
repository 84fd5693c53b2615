/*
 * Opens and reads MBTiles packages through SQLiteCpp. open checks the file step by step: it must
 * be a regular file, pass SQLite's quick_check (unless only the structure is checked), have both
 * tables with their columns, hold a non-empty zoom range within 0 to 22, and its first nine tiles
 * (or fewer) must be pictures. Only then is the package built with the info gathered on the way.
 * Each failure sets error to the file name followed by the reason and returns null, and exceptions
 * from SQLite become one more such reason. tile reads single tiles under the package's mutex.
 */
#include "maps/mbtiles_package.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include "maps/tile_cache.h"
#include "maps/tile_picture.h"

namespace {

// A missing row and a NULL value both give an empty string.
std::string metadataValue(SQLite::Database& database, const char* name) {
    SQLite::Statement select(database, "SELECT value FROM metadata WHERE name = ?");
    select.bind(1, name);
    return select.executeStep() && !select.getColumn(0).isNull() ? select.getColumn(0).getString()
                                                                 : std::string();
}

bool hasColumns(SQLite::Database& database, const char* table,
                std::initializer_list<const char*> columns) {
    for (const char* column : columns) {
        SQLite::Statement info(database, std::string("SELECT 1 FROM pragma_table_info('") + table +
                                             "') WHERE name = ?");
        info.bind(1, column);
        if (!info.executeStep()) return false;
    }
    return true;
}

// The length comes from getBytes, so bytes after an embedded zero are kept.
std::string blobText(const SQLite::Column& column) {
    return std::string(static_cast<const char*>(column.getBlob()),
                       static_cast<std::size_t>(column.getBytes()));
}

}  // namespace

SMMBTilesPackage::SMMBTilesPackage(std::unique_ptr<SQLite::Database> database, SMMBTilesInfo info)
    : database_(std::move(database)), info_(std::move(info)) {}

SMMBTilesPackage::~SMMBTilesPackage() = default;

std::unique_ptr<SMMBTilesPackage> SMMBTilesPackage::open(const std::filesystem::path& file,
                                                         std::string& error, Checks checks) {
    // Gives null after setting the message, e.g. "alps.mbtiles is not a file".
    const auto fail = [&error, &file](const std::string& why) {
        error = file.filename().string() + " " + why;
        return nullptr;
    };
    std::error_code ignored;
    // The error_code overload makes a missing or unreadable path give false instead of throwing.
    if (!std::filesystem::is_regular_file(file, ignored)) return fail("is not a file");
    try {
        auto database = std::make_unique<SQLite::Database>(
            file.string(), SQLite::OPEN_READONLY | SQLite::OPEN_FULLMUTEX);
        // Checks::structure skips quick_check, which reads the whole database.
        if (checks == Checks::whole) {
            SQLite::Statement check(*database, "PRAGMA quick_check");
            if (!check.executeStep() || check.getColumn(0).getString() != "ok")
                return fail("is damaged: its database does not pass its integrity check");
        }
        if (!hasColumns(*database, "metadata", {"name", "value"}))
            return fail("is not an MBTiles file: it has no metadata table of names and values");
        if (!hasColumns(*database, "tiles", {"zoom_level", "tile_column", "tile_row", "tile_data"}))
            return fail("is not an MBTiles file: it has no tiles table");
        SMMBTilesInfo info;
        info.name = metadataValue(*database, "name");
        info.attribution = metadataValue(*database, "attribution");
        SQLite::Statement range(*database,
                                "SELECT COUNT(*), MIN(zoom_level), MAX(zoom_level) FROM tiles");
        // The aggregate query always yields one row. With no tiles MIN and MAX are NULL, which is
        // why the count is tested before they are read.
        range.executeStep();
        info.tileCount = range.getColumn(0).getInt64();
        if (info.tileCount == 0) return fail("holds no tiles");
        info.minZoom = range.getColumn(1).getInt();
        info.maxZoom = range.getColumn(2).getInt();
        if (info.minZoom < 0 || info.maxZoom > 22) return fail("holds zoom levels outside 0 to 22");
        // The first tiles must be pictures; `tiles` may be a view (packages that share equal
        // tiles), so no row numbers are relied on.
        SQLite::Statement sample(*database, "SELECT tile_data FROM tiles LIMIT 9");
        // LIMIT 9 without ORDER BY takes whichever nine rows SQLite returns first; a smaller
        // package is checked in full.
        while (sample.executeStep()) {
            if (!isTilePicture(blobText(sample.getColumn(0))))
                return fail("holds tiles that are not PNG, JPEG or WebP pictures");
        }
        return std::unique_ptr<SMMBTilesPackage>(
            new SMMBTilesPackage(std::move(database), std::move(info)));
    } catch (const std::exception& failure) {
        return fail(std::string("is damaged or is not an MBTiles file (") + failure.what() + ")");
    }
}

std::optional<std::string> SMMBTilesPackage::tile(int zoom, int x, int y) {
    std::lock_guard lock(mutex_);
    try {
        SQLite::Statement select(*database_,
                                 "SELECT tile_data FROM tiles WHERE zoom_level = ? AND "
                                 "tile_column = ? AND tile_row = ?");
        select.bind(1, zoom);
        select.bind(2, x);
        // The web y is turned into the row counted from the south, e.g. zoom 2, y 0 becomes row 3.
        select.bind(3, mbtilesRow(zoom, y));
        if (!select.executeStep()) return std::nullopt;
        return blobText(select.getColumn(0));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}
