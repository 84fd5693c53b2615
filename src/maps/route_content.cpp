/*
 * Turns a stored activity into what a route map draws. Samples are loaded per timed segment, or
 * for the whole activity when no segment yields any. Each list is sorted by time, and the lists
 * are ordered by their first sample. Samples without a valid coordinate are dropped and empty
 * lines skipped. The same lines give the start marker and the distance split markers; the photo
 * markers and the optional end marker follow. markPosition can later append a marker for the
 * current position.
 */
#include "maps/route_content.h"

#include <algorithm>
#include <cmath>

#include "data/activity.h"
#include "data/activity_dao.h"
#include "data/gps_data.h"
#include "data/photo.h"
#include "data/timed_segment.h"
#include "platform/environment.h"

namespace {

using platform::ui::Coordinate;
using platform::ui::MapMarker;

double timeOf(const SMGPSPoint& sample) {
    return sample.location.timestamp.timeIntervalSince1970();
}

// As recorded: by capture time, samples of one instant in the order they were made.
std::vector<SMGPSPoint> inTimeOrder(std::vector<SMGPSPoint> samples) {
    std::sort(samples.begin(), samples.end(), [](const auto& a, const auto& b) {
        // Equal timestamps are ordered by objectID, which keeps the sort deterministic.
        return timeOf(a) != timeOf(b) ? timeOf(a) < timeOf(b) : a.objectID < b.objectID;
    });
    return samples;
}

// One list of samples per timed segment, in the order they were recorded; an activity without
// segments (entered or imported that way) is one list. Only the values are read: a long track
// holds tens of thousands of samples.
std::vector<std::vector<SMGPSPoint>> stretches(const SMActivity& activity) {
    SMActivityDAO dao;
    std::vector<std::vector<SMGPSPoint>> all;
    for (const auto& segment : activity.timedSegments()) {
        auto samples = inTimeOrder(dao.getOrderGPSPointsOfTimedSegment(*segment));
        if (!samples.empty()) all.push_back(std::move(samples));
    }
    // The whole-activity query is used only when the segments gave no samples at all.
    if (all.empty()) {
        auto samples = inTimeOrder(dao.getOrderGPSPointsOfActivity(activity));
        if (!samples.empty()) all.push_back(std::move(samples));
    }
    // Stable, so lists that start at the same moment keep their segment order. front() is safe
    // because empty lists were never added.
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
        return timeOf(a.front()) < timeOf(b.front());
    });
    return all;
}

// Linear in degrees: share 0 gives `from`, 1 gives `to`.
Coordinate between(const platform::Location& from, const platform::Location& to, double share) {
    return {from.latitude + (to.latitude - from.latitude) * share,
            from.longitude + (to.longitude - from.longitude) * share};
}

// Markers where the distance along the lines reaches each whole unit; the pauses between lines
// add nothing, as they add nothing to the recorded distance.
std::vector<MapMarker> splitMarkers(const std::vector<std::vector<platform::Location>>& lines,
                                    int distanceUnit) {
    // Any code other than 1 counts as miles.
    const bool kilometres = distanceUnit == 1;
    const double unit = kilometres ? SMRouteContentBuilder::kMetresPerKilometre
                                   : SMRouteContentBuilder::kMetresPerMile;
    const auto unitName =
        platform::localizedString(kilometres ? SMRouteContentBuilder::kKilometreUnitKey
                                             : SMRouteContentBuilder::kMileUnitKey);
    std::vector<MapMarker> markers;
    // `covered` carries over from one line to the next, so the count goes on after a pause. The
    // gap between lines is never measured, because `i` restarts at 1 on each line.
    double covered = 0;
    int next = 1;
    for (const auto& line : lines) {
        for (std::size_t i = 1; i < line.size(); ++i) {
            const double step = line[i].distanceFromLocation(line[i - 1]);
            // A loop, so one long step can pass several units; the step > 0 test avoids dividing
            // by zero. Example in kilometres: covered 900, step 1200 gives a marker at share
            // 100/1200 and one at 1100/1200, next becomes 3, and covered becomes 2100.
            while (step > 0 && covered + step >= next * unit) {
                const double share = (next * unit - covered) / step;
                markers.push_back({between(line[i - 1], line[i], share),
                                   std::to_string(next) + " " + unitName, "", "split"});
                ++next;
            }
            covered += step;
        }
    }
    return markers;
}

}  // namespace

bool SMRouteContent::hasRoute() const {
    // Lines that are all empty count as no route.
    return std::any_of(lines.begin(), lines.end(), [](const auto& line) { return !line.empty(); });
}

std::optional<Coordinate> SMRouteContent::start() const {
    for (const auto& line : lines) {
        if (!line.empty()) return line.front();
    }
    return std::nullopt;
}

std::optional<Coordinate> SMRouteContent::end() const {
    // Scans from the back to find the last line that has points.
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        if (!line->empty()) return line->back();
    }
    return std::nullopt;
}

SMRouteContent SMRouteContentBuilder::routeOfActivity(const SMActivity& activity, int distanceUnit,
                                                      bool finished) {
    SMRouteContent content;
    std::vector<std::vector<platform::Location>> fixes;
    for (const auto& stretch : stretches(activity)) {
        std::vector<platform::Location> line;
        for (const auto& sample : stretch) {
            // A stretch whose fixes all lack valid coordinates yields no line.
            if (sample.location.hasValidCoordinate()) line.push_back(sample.location);
        }
        if (line.empty()) continue;
        std::vector<Coordinate> points;
        points.reserve(line.size());
        // content.lines and fixes grow together, so their indices match.
        for (const auto& fix : line) points.push_back({fix.latitude, fix.longitude});
        content.lines.push_back(std::move(points));
        fixes.push_back(std::move(line));
    }
    // Markers are added in this order: start, splits, photos, end.
    if (const auto start = content.start())
        content.markers.push_back({*start, platform::localizedString(kStartTitleKey), "", "start"});
    for (auto& marker : splitMarkers(fixes, distanceUnit))
        content.markers.push_back(std::move(marker));
    for (const auto& photo : activity.photos()) {
        const auto place = photo->location();
        // Photos without a place, or whose place has no valid coordinate, get no marker.
        if (!place || !place->getCLLocation().hasValidCoordinate()) continue;
        content.markers.push_back({{place->latitude(), place->longitude()},
                                   platform::localizedString(kPhotoTitleKey),
                                   "",
                                   "photo"});
    }
    const auto end = content.end();
    if (finished && end)
        content.markers.push_back({*end, platform::localizedString(kEndTitleKey), "", "end"});
    return content;
}

void SMRouteContentBuilder::markPosition(SMRouteContent& content,
                                         const platform::Location& position) {
    // An invalid position adds nothing. Each call appends, so two calls on the same content leave
    // two position markers.
    if (!position.hasValidCoordinate()) return;
    content.markers.push_back({{position.latitude, position.longitude},
                               platform::localizedString(kPositionTitleKey),
                               "",
                               "position"});
}
