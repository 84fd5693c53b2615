#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "maps/tile_source.h"

// The map choices the user makes, kept in the application-wide defaults: the chosen tile source,
// the sources they added (web templates and offline packages), the cache's size limit and how
// long a fetched tile stays fresh. Every write is flushed at once. Any thread: the defaults are
// safe to share, and the tile server reads them from its own threads.
class SMMapSettings {
  public:
    static constexpr const char* kChosenSourceKey = "map_tile_source";
    static constexpr const char* kAddedSourcesKey = "map_tile_sources";
    static constexpr const char* kCacheLimitKey = "map_tile_cache_limit_mb";
    static constexpr const char* kExpiryDaysKey = "map_tile_expiry_days";
    static constexpr std::int64_t kDefaultCacheLimitMegabytes = 200;
    static constexpr std::int64_t kDefaultExpiryDays = 30;
    static constexpr const char* kCacheFileName = "QuentaTileCache.mbtiles";
    static constexpr const char* kPackageFolderName = "maps";

    // The presets, then the user's own sources in the order they were added.
    static std::vector<SMTileSource> sources();
    static std::optional<SMTileSource> sourceNamed(const std::string& name);
    // The chosen source; the first preset when none was chosen or the chosen one is gone.
    static SMTileSource chosenSource();
    static bool setChosenSource(const std::string& name);
    // Adds a source of the user's; refuses (saying why) a faulty one or a name already used.
    static bool addSource(const SMTileSource& source, std::string& error);

    static std::int64_t cacheLimitBytes();
    static void setCacheLimitMegabytes(std::int64_t megabytes);
    static double expirySeconds();

    static std::filesystem::path cacheFile();
    static std::filesystem::path packageFolder();

  private:
    static std::vector<SMTileSource> addedSources();
};

// Bytes as megabytes with one decimal, e.g. "0.4".
std::string megabytesText(std::int64_t bytes);
