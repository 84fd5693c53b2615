#pragma once

#include <memory>

#include "maps/tile_service.h"
#include "platform/ui/ui_server.h"

// The page's tile address, `/tiles/SOURCE/Z/X/Y.png`, in the form the map view's tile layer
// takes ({z}, {x} and {y} filled in by the page).
std::string tileAddressTemplate(const SMTileSource& source);

// Makes `server` answer the tile addresses from `service`.
void installTileRoute(platform::ui::UiServer& server, std::shared_ptr<SMTileService> service);
