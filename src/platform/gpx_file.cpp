/*
 * Builds a GpxFile from a parsed XML tree whose root must be a "gpx" element; its "trk" and "rte"
 * children become tracks and routes, and other elements and non-element nodes are skipped. A track
 * gets one point list per "trkseg" child, a route exactly one list of its direct "rtept" children.
 * Each point keeps its source line, its lat and lon attributes, its ele and time children and
 * accuracies found at any depth below it. A value that does not parse is left empty rather than
 * rejecting the file, so callers decide what such a point means.
 */
#include "platform/gpx_file.h"

#include <initializer_list>
#include <string_view>

#include "platform/iso8601.h"
#include "platform/number_text.h"

namespace platform {

namespace {

bool isElement(const xml::Node& node) {
    return node.kind() == xml::NodeKind::Element;
}

std::optional<double> attributeNumber(const xml::Node& node, const char* name) {
    const auto value = node.attribute(name);
    // Nothing both when the attribute is absent and when its text is no finite number.
    return value ? parseFiniteNumber(*value) : std::nullopt;
}

// The first element named one of `names` anywhere below `node`, as a number.
std::optional<std::optional<double>> descendantNumber(
    const xml::Node& node, std::initializer_list<std::string_view> names) {
    // The outer optional tells whether a matching element was found, the inner whether its text is
    // a number. The search goes depth-first in document order and stops at the first match even if
    // it holds no number, so <hacc>n/a</hacc> hides a later
    // <horizontalAccuracy>5</horizontalAccuracy>.
    for (const auto& child : node.children()) {
        if (!isElement(child)) continue;
        const std::string name = child.name();
        for (auto wanted : names) {
            if (name == wanted) return parseFiniteNumber(child.trimmedStringValue());
        }
        if (auto found = descendantNumber(child, names)) return found;
    }
    return std::nullopt;
}

TrackFilePoint readPoint(const xml::Node& node) {
    TrackFilePoint point;
    point.line = node.line();
    point.latitude = attributeNumber(node, "lat");
    point.longitude = attributeNumber(node, "lon");
    for (const auto& child : node.children()) {
        if (!isElement(child)) continue;
        const std::string name = child.name();
        if (name == "ele") point.elevation = parseFiniteNumber(child.trimmedStringValue());
        // The text is kept even when it does not parse as ISO 8601; a repeated time or ele child
        // overwrites the earlier one.
        if (name == "time") {
            point.timeText = child.trimmedStringValue();
            point.time = parseIso8601(*point.timeText);
        }
    }
    // Flattens the two levels: no such element and unreadable text both give no accuracy.
    point.horizontalAccuracy =
        descendantNumber(node, {"hacc", "horizontalAccuracy"}).value_or(std::nullopt);
    point.verticalAccuracy =
        descendantNumber(node, {"vacc", "verticalAccuracy"}).value_or(std::nullopt);
    return point;
}

std::vector<TrackFilePoint> readPoints(const xml::Node& parent, std::string_view pointName) {
    std::vector<TrackFilePoint> points;
    for (const auto& child : parent.children()) {
        // Only direct children with the wanted name are read; points nested deeper are skipped.
        if (isElement(child) && child.name() == pointName) points.push_back(readPoint(child));
    }
    return points;
}

// A track or route with its name and type; its points are read by the caller.
TrackFileTrack describe(const xml::Node& node) {
    TrackFileTrack track;
    track.line = node.line();
    for (const auto& child : node.children()) {
        if (!isElement(child)) continue;
        const std::string name = child.name();
        // A repeated name or type child replaces the earlier one.
        if (name == "name") track.name = child.trimmedStringValue();
        if (name == "type") track.type = child.trimmedStringValue();
    }
    return track;
}

}  // namespace

std::optional<GpxFile> readGpx(const xml::Node& root) {
    if (!isElement(root) || root.name() != "gpx") return std::nullopt;
    GpxFile file;
    for (const auto& child : root.children()) {
        if (!isElement(child)) continue;
        const std::string name = child.name();
        if (name == "trk") {
            auto track = describe(child);
            for (const auto& segment : child.children()) {
                // Track points placed outside a "trkseg" are not read.
                if (isElement(segment) && segment.name() == "trkseg")
                    track.segments.push_back(readPoints(segment, "trkpt"));
            }
            file.tracks.push_back(std::move(track));
        } else if (name == "rte") {
            auto route = describe(child);
            route.segments.push_back(readPoints(child, "rtept"));
            file.routes.push_back(std::move(route));
        }
    }
    return file;
}

}  // namespace platform
