#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "maps/tile_source.h"

// Adds the MBTiles file `file` as an offline map source named `name` (or, when empty, after the
// package's own name or the file's): the file is checked through, copied into the data
// directory's map folder and listed with the sources. A file that fails a check, or a name that
// is taken, is refused with the reason in `error`, and nothing changes. Main thread.
std::optional<SMTileSource> importTilePackage(const std::filesystem::path& file,
                                              const std::string& name, std::string& error);
