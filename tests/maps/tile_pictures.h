#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// A 256 × 256 PNG map tile of one grey `shade` (0–255), drawn by libvips.
std::string makeTilePng(int shade);

struct PackageTile {
    int zoom;
    int column;
    int row;  // counted from the south, as MBTiles stores it
    std::string data;
};

// Writes an MBTiles file at `file` with the metadata name `name` and `tiles`.
void writeMBTiles(const std::filesystem::path& file, const std::string& name,
                  const std::vector<PackageTile>& tiles);

}  // namespace testing_support
