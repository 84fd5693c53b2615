#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "nlohmann/json.hpp"

// Where map tiles come from: a web server answering a URL template, or an offline package (an
// MBTiles file in the data directory) that never touches the network. `name` is the identifier
// used in tile addresses and on the command line (letters, digits, '-' and '_'); `title` is
// what the user reads. Zoom levels are the usual web-map ones, 0 (the whole world) to 22.
struct SMTileSource {
    static constexpr int kHighestZoom = 22;

    std::string name;
    std::string title;
    // With {z}, {x} and {y}; empty for an offline package.
    std::string urlTemplate;
    std::string attribution;
    int minZoom = 0;
    int maxZoom = 19;
    // The package's file name inside the data directory's map folder; empty for a web source.
    std::string packageFile;
    bool preset = false;

    bool isOffline() const { return !packageFile.empty(); }
    bool covers(int zoom) const { return zoom >= minZoom && zoom <= maxZoom; }
    // The web address of one tile; only for a web source.
    std::string tileUrl(int zoom, int x, int y) const;

    nlohmann::json toJSON() const;
    static std::optional<SMTileSource> fromJSON(const nlohmann::json& json);
};

// A source name fit for a tile address and a file name.
bool isValidTileSourceName(const std::string& name);

// Why `source` cannot be used, or "" when it can: a valid name, a zoom range within 0…22, and
// either a package file or an http(s) URL template holding {z}, {x} and {y}.
std::string tileSourceProblem(const SMTileSource& source);

// The well-known raster maps that need no key, in the order they are offered.
const std::vector<SMTileSource>& presetTileSources();
