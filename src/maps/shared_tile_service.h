#pragma once

#include <memory>

#include "maps/tile_service.h"

// The process's tile service over the cache file in the data directory, the installed
// environment's HTTP client and clock. Made at the first call (main thread, before the UI server
// starts serving tiles); installing a new environment drops it. None when the cache file cannot
// be opened, the reason having been logged.
std::shared_ptr<SMTileService> sharedTileService();
