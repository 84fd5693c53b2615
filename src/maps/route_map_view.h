#pragma once

#include <memory>

#include "maps/route_content.h"
#include "platform/ui/map_view.h"

// A map view over the chosen tile source (through this program's tile addresses), with the
// notice it shows when no tile can be had and a scale bar in the user's unit. Main thread.
std::shared_ptr<platform::ui::MapView> makeRouteMapView(platform::ui::Rect frame, int distanceUnit);

// Puts `content` on `map` when it differs from what the map shows.
void showRouteContent(platform::ui::MapView& map, const SMRouteContent& content);
