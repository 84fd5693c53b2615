/*
 * Creates route map views and keeps them in step with route content. A view takes its tile
 * address, attribution and zoom range from the source chosen when it is made, so a later change of
 * source applies only to views made after it.
 */
#include "maps/route_map_view.h"

#include "maps/map_settings.h"
#include "maps/tile_route.h"
#include "platform/environment.h"

namespace {

constexpr const char* kOfflineKey = "maps.offline";

}  // namespace

std::shared_ptr<platform::ui::MapView> makeRouteMapView(platform::ui::Rect frame,
                                                        int distanceUnit) {
    auto map = std::make_shared<platform::ui::MapView>(frame);
    const auto source = SMMapSettings::chosenSource();
    map->setTiles(platform::ui::MapTiles{tileAddressTemplate(source), source.attribution,
                                         source.minZoom, source.maxZoom});
    map->setOfflineText(platform::localizedString(kOfflineKey));
    // Code 0 (miles) gives the imperial scale; any other code gives the metric one.
    map->setImperialScale(distanceUnit == 0);
    map->setAnchor(platform::ui::Anchor::fill);
    return map;
}

void showRouteContent(platform::ui::MapView& map, const SMRouteContent& content) {
    // Lines and markers are compared separately, so an unchanged part is not set again.
    if (map.routeLines() != content.lines) map.setRouteLines(content.lines);
    if (map.markers() != content.markers) map.setMarkers(content.markers);
}
