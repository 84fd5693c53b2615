/*
 * Test helpers that build map tiles and MBTiles packages for the map tests. makeTilePng draws a
 * flat grey picture with libvips and returns its PNG bytes. writeMBTiles creates the metadata and
 * tiles tables with a unique index on tile position, then fills them from PackageTile values.
 */
#include "tile_pictures.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <stdexcept>
#include <vips/vips8>

namespace testing_support {

std::string makeTilePng(int shade) {
    // VIPS_INIT runs on every call; if it fails, the helper throws instead of returning an empty
    // picture.
    if (VIPS_INIT("quenta-tests") != 0) throw std::runtime_error("libvips does not start");
    const auto tile =
        vips::VImage::black(256, 256, vips::VImage::option()->set("bands", 3)) + shade;
    void* buffer = nullptr;
    std::size_t size = 0;
    tile.cast(VIPS_FORMAT_UCHAR).write_to_buffer(".png", &buffer, &size);
    // Copies the buffer that libvips allocated into the string before freeing it with g_free.
    std::string png(static_cast<const char*>(buffer), size);
    g_free(buffer);
    return png;
}

void writeMBTiles(const std::filesystem::path& file, const std::string& name,
                  const std::vector<PackageTile>& tiles) {
    // The CREATE TABLE statements have no IF NOT EXISTS, so writing into a file that already holds
    // these tables throws.
    SQLite::Database database(file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    database.exec(
        "CREATE TABLE metadata (name TEXT, value TEXT);"
        "CREATE TABLE tiles (zoom_level INTEGER, tile_column INTEGER, tile_row INTEGER, "
        "tile_data BLOB);"
        "CREATE UNIQUE INDEX tile_index ON tiles (zoom_level, tile_column, tile_row);");
    SQLite::Statement metadata(database, "INSERT INTO metadata VALUES (?, ?)");
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"name", name}, {"format", "png"}, {"attribution", "Test tiles"}}) {
        metadata.bind(1, key);
        metadata.bind(2, value);
        metadata.exec();
        // reset lets the same prepared statement run again with new bindings.
        metadata.reset();
    }
    SQLite::Statement insert(database, "INSERT INTO tiles VALUES (?, ?, ?, ?)");
    for (const auto& tile : tiles) {
        insert.bind(1, tile.zoom);
        insert.bind(2, tile.column);
        insert.bind(3, tile.row);
        // Binds the tile bytes as a blob of their exact length, so zero bytes inside are kept. A
        // repeated zoom, column and row hits the unique index and throws.
        insert.bind(4, tile.data.data(), static_cast<int>(tile.data.size()));
        insert.exec();
        insert.reset();
    }
}

}  // namespace testing_support
