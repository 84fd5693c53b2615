#pragma once

#include "cli/command.h"

namespace cli {

// `quenta tiles`: the map sources and the tile cache's use; `tiles import` adds an MBTiles file
// as an offline map; `tiles clear` empties the cache.
Command tilesCommand();

}  // namespace cli
