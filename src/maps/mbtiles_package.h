#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace SQLite {
class Database;
}

// What an MBTiles file says of itself, with the zoom range its tiles really cover.
struct SMMBTilesInfo {
    std::string name;
    std::string attribution;
    int minZoom = 0;
    int maxZoom = 0;
    long long tileCount = 0;
};

// An MBTiles file opened read-only: a `metadata` table of names and values and a `tiles` table
// of zoom_level, tile_column, tile_row (from the south) and tile_data. Opening checks the file
// through: an SQLite database that passes its own integrity check, both tables with their
// columns, at least one tile, and tiles that are pictures; a package already imported is opened
// with the quicker checks only. Any thread; calls are serialised.
class SMMBTilesPackage {
  public:
    enum class Checks { whole, structure };
    static std::unique_ptr<SMMBTilesPackage> open(const std::filesystem::path& file,
                                                  std::string& error,
                                                  Checks checks = Checks::whole);
    ~SMMBTilesPackage();
    SMMBTilesPackage(const SMMBTilesPackage&) = delete;
    SMMBTilesPackage& operator=(const SMMBTilesPackage&) = delete;

    const SMMBTilesInfo& info() const { return info_; }
    // The tile in the web map's numbering (y from the north); none when the package lacks it.
    std::optional<std::string> tile(int zoom, int x, int y);

  private:
    SMMBTilesPackage(std::unique_ptr<SQLite::Database> database, SMMBTilesInfo info);

    std::mutex mutex_;
    std::unique_ptr<SQLite::Database> database_;
    SMMBTilesInfo info_;
};
