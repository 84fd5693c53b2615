#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/location.h"
#include "platform/ui/map_view.h"

class SMActivity;

// What a map shows of an activity: the route as one line per timed segment (the stretches
// between pauses are not joined), a marker at every whole kilometre or mile in the user's unit,
// the photos, the start and, for a finished activity, the end.
struct SMRouteContent {
    std::vector<std::vector<platform::ui::Coordinate>> lines;
    std::vector<platform::ui::MapMarker> markers;

    bool hasRoute() const;
    // The first point of the first line, if any.
    std::optional<platform::ui::Coordinate> start() const;
    // The last point of the last line, if any.
    std::optional<platform::ui::Coordinate> end() const;
};

class SMRouteContentBuilder {
  public:
    static constexpr const char* kStartTitleKey = "maps.marker.start";
    static constexpr const char* kEndTitleKey = "maps.marker.end";
    static constexpr const char* kPhotoTitleKey = "maps.marker.photo";
    static constexpr const char* kPositionTitleKey = "maps.marker.position";
    static constexpr const char* kKilometreUnitKey = "maps.unit.km";
    static constexpr const char* kMileUnitKey = "maps.unit.mi";
    static constexpr double kMetresPerKilometre = 1000;
    static constexpr double kMetresPerMile = 1609.344;

    // `distanceUnit`: 1 kilometres, 0 miles (SMUnit's codes). With `finished` the end is marked.
    static SMRouteContent routeOfActivity(const SMActivity& activity, int distanceUnit,
                                          bool finished);
    // Marks where the user is now on the route so far of a recording.
    static void markPosition(SMRouteContent& content, const platform::Location& position);
};
