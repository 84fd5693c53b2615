/*
 * Keeps a map's region, tiles, route, markers and scale settings; each setter stores its value and
 * marks the view for redrawing, and describe writes them all into the page's JSON. The page's
 * "region" event is checked and stored through setRegion, and only then passed to the owner's
 * handler, so the view already holds the region the user moved to when the owner hears of it.
 */
#include "platform/ui/map_view.h"

#include <cmath>

#include "platform/ui/json_fields.h"

namespace platform::ui {

namespace {

// Shifts by 180 so that fmod lands between −360 and 360, lifts negatives by 360 and shifts back.
// For example, 190 gives fmod(370, 360) = 10, minus 180 is −170; −190 gives fmod(−10, 360) = −10,
// plus 360 is 350, minus 180 is 170; exactly 180 becomes −180.
double wrappedLongitude(double longitude) {
    const double wrapped = std::fmod(longitude + 180, 360);
    return (wrapped < 0 ? wrapped + 360 : wrapped) - 180;
}

}  // namespace

MapView::MapView(Rect frame) : View("map", frame) {}

void MapView::setRegion(Coordinate center, double zoom) {
    center_ = center;
    zoom_ = zoom;
    setNeedsDisplay();
}

void MapView::setTiles(std::optional<MapTiles> tiles) {
    tiles_ = std::move(tiles);
    setNeedsDisplay();
}

void MapView::setRoute(std::vector<Coordinate> route) {
    route_ = std::move(route);
    setNeedsDisplay();
}

void MapView::setRouteLines(std::vector<std::vector<Coordinate>> lines) {
    routeLines_ = std::move(lines);
    setNeedsDisplay();
}

void MapView::setOfflineText(std::string text) {
    offlineText_ = std::move(text);
    setNeedsDisplay();
}

void MapView::setImperialScale(bool imperial) {
    imperialScale_ = imperial;
    setNeedsDisplay();
}

void MapView::setMarkers(std::vector<MapMarker> markers) {
    markers_ = std::move(markers);
    setNeedsDisplay();
}

void MapView::setFitRoute(bool fit) {
    fitRoute_ = fit;
    setNeedsDisplay();
}

bool MapView::handleEvent(const std::string& event, const nlohmann::json& action,
                          std::string& error) {
    // Every other event goes to the base view.
    if (event != "region") return View::handleEvent(event, action, error);
    const auto latitude = finiteNumberField(action, "latitude");
    const auto longitude = finiteNumberField(action, "longitude");
    const auto zoom = finiteNumberField(action, "zoom");
    if (!latitude || !longitude || !zoom) {
        error = "a region event needs the numbers latitude, longitude and zoom";
        return false;
    }
    // Latitude is refused outside ±90, with both ends allowed, while longitude is only wrapped;
    // zoom is likewise checked against 0 and kMaximumZoom inclusive.
    if (std::abs(*latitude) > 90) {
        error = "a latitude lies between -90 and 90";
        return false;
    }
    if (*zoom < 0 || *zoom > kMaximumZoom) {
        error = "the zoom is out of range";
        return false;
    }
    // The region is stored before the handler runs, so the handler receives the wrapped longitude
    // through center_ and zoom_.
    setRegion({*latitude, wrappedLongitude(*longitude)}, *zoom);
    // The owner may take this view away; the handler runs from a copy.
    auto handler = onRegionChange_;
    // With no handler set, the event still counts as handled.
    if (handler) handler(center_, zoom_);
    return true;
}

void MapView::describe(nlohmann::json& json) const {
    json["center"] = {{"latitude", center_.latitude}, {"longitude", center_.longitude}};
    json["zoom"] = zoom_;
    // Without tiles the field is JSON null rather than an object.
    json["tiles"] = tiles_ ? nlohmann::json{{"url", tiles_->url},
                                            {"attribution", tiles_->attribution},
                                            {"minZoom", tiles_->minZoom},
                                            {"maxZoom", tiles_->maxZoom}}
                           : nlohmann::json();
    auto route = nlohmann::json::array();
    route.get_ref<nlohmann::json::array_t&>().reserve(route_.size());
    // Each route point is a two-element array [latitude, longitude], while the centre and markers
    // use named fields.
    for (const auto& point : route_) route.push_back({point.latitude, point.longitude});
    json["route"] = std::move(route);
    auto lines = nlohmann::json::array();
    // Each separate line becomes its own array of pairs, so the page can tell the stretches apart;
    // with no lines the field is an empty array.
    for (const auto& line : routeLines_) {
        auto points = nlohmann::json::array();
        for (const auto& point : line) points.push_back({point.latitude, point.longitude});
        lines.push_back(std::move(points));
    }
    json["lines"] = std::move(lines);
    json["offlineText"] = offlineText_;
    json["imperialScale"] = imperialScale_;
    auto markers = nlohmann::json::array();
    for (const auto& marker : markers_) {
        markers.push_back({{"latitude", marker.coordinate.latitude},
                           {"longitude", marker.coordinate.longitude},
                           {"title", marker.title},
                           {"image", marker.image},
                           {"kind", marker.kind}});
    }
    json["markers"] = std::move(markers);
    json["fitRoute"] = fitRoute_;
}

}  // namespace platform::ui
