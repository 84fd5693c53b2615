#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/view.h"

namespace platform::ui {

// Degrees; latitude −90…90, longitude −180…180.
struct Coordinate {
    double latitude = 0;
    double longitude = 0;
    bool operator==(const Coordinate&) const = default;
};

// Where the page fetches the map's tiles: a path of this server with {z}, {x} and {y}.
struct MapTiles {
    std::string url;
    std::string attribution;
    int minZoom = 0;
    int maxZoom = 18;
};

struct MapMarker {
    Coordinate coordinate;
    std::string title;
    std::string image;
    // How the page draws it: "start", "end", "split" (its title written on it), "photo",
    // "position" (where the user is now); any other value is a plain dot.
    std::string kind;
    bool operator==(const MapMarker&) const = default;
};

// A tile map with a route line and markers. The page frames the route once when it is shown if
// `fitRoute` is set; after the user moved the map it reports the region it shows, which becomes
// the view's centre and zoom (so the next state does not move the map back) before the owner
// hears of it. Main thread only.
class MapView : public View {
  public:
    using RegionHandler = std::function<void(Coordinate center, double zoom)>;
    static constexpr double kMaximumZoom = 24;

    explicit MapView(Rect frame);

    const Coordinate& center() const { return center_; }
    double zoom() const { return zoom_; }
    void setRegion(Coordinate center, double zoom);
    void setTiles(std::optional<MapTiles> tiles);
    const std::vector<Coordinate>& route() const { return route_; }
    void setRoute(std::vector<Coordinate> route);
    // A route drawn as separate lines, e.g. one per stretch recorded between pauses; it is drawn
    // instead of `route` when it holds any line, and framed the same way.
    const std::vector<std::vector<Coordinate>>& routeLines() const { return routeLines_; }
    void setRouteLines(std::vector<std::vector<Coordinate>> lines);
    // Said over a plain background, with the scale bar, when no tile can be shown.
    void setOfflineText(std::string text);
    // The scale bar in miles and feet rather than kilometres and metres.
    void setImperialScale(bool imperial);
    const std::vector<MapMarker>& markers() const { return markers_; }
    void setMarkers(std::vector<MapMarker> markers);
    void setFitRoute(bool fit);
    void setOnRegionChange(RegionHandler handler) { onRegionChange_ = std::move(handler); }

    // "region" with `latitude` (−90…90), `longitude` (any finite number: the page's view may have
    // gone round the earth; it is brought back into −180…180) and `zoom` (0…kMaximumZoom).
    bool handleEvent(const std::string& event, const nlohmann::json& action,
                     std::string& error) override;

  protected:
    void describe(nlohmann::json& json) const override;

  private:
    Coordinate center_;
    double zoom_ = 13;
    std::optional<MapTiles> tiles_;
    std::vector<Coordinate> route_;
    std::vector<std::vector<Coordinate>> routeLines_;
    std::string offlineText_;
    bool imperialScale_ = false;
    std::vector<MapMarker> markers_;
    bool fitRoute_ = false;
    RegionHandler onRegionChange_;
};

}  // namespace platform::ui
