/*
 * Reads TCX documents into the platform's track structures. readTcx checks the root element, and
 * then each Activity under each Activities becomes one track through readActivity, which walks
 * Lap, Track and Trackpoint children in document order and lets readTrackpoint turn each
 * trackpoint into a point. Only direct children with the expected names are visited, so such
 * elements nested anywhere else are ignored. Values are parsed here but not validated; a missing
 * or unparsable number stays empty for the track checks that run later.
 */
#include "formats/tcx_file.h"

#include <string>
#include <string_view>

#include "platform/iso8601.h"
#include "platform/number_text.h"

namespace formats {

namespace {

using platform::TrackFilePoint;
using platform::xml::Node;

// Text, comments and other non-element nodes never match, whatever their name.
bool isElement(const Node& node, std::string_view name) {
    return node.kind() == platform::xml::NodeKind::Element && node.name() == name;
}

std::vector<Node> childElements(const Node& node, std::string_view name) {
    std::vector<Node> found;
    for (const auto& child : node.children()) {
        if (isElement(child, name)) found.push_back(child);
    }
    return found;
}

// Empty when the trimmed text is not a finite number, so a malformed value leaves its field unset.
std::optional<double> numberOf(const Node& node) {
    return platform::parseFiniteNumber(node.trimmedStringValue());
}

// The trackpoint, when it has a position.
std::optional<TrackFilePoint> readTrackpoint(const Node& node) {
    TrackFilePoint point;
    point.line = node.line();
    bool positioned = false;
    for (const auto& child : node.children()) {
        if (isElement(child, "Time")) {
            // Keeps both the trimmed time text and its parsed form on the point.
            point.timeText = child.trimmedStringValue();
            point.time = platform::parseIso8601(*point.timeText);
        } else if (isElement(child, "Position")) {
            // A Position element marks the point as positioned even when its latitude or longitude
            // is missing or unreadable; those fields stay empty and the track checks reject them.
            positioned = true;
            for (const auto& degrees : child.children()) {
                if (isElement(degrees, "LatitudeDegrees")) point.latitude = numberOf(degrees);
                if (isElement(degrees, "LongitudeDegrees")) point.longitude = numberOf(degrees);
            }
        } else if (isElement(child, "AltitudeMeters")) {
            point.elevation = numberOf(child);
        }
    }
    if (!positioned) return std::nullopt;
    return point;
}

platform::TrackFileTrack readActivity(const Node& activity) {
    platform::TrackFileTrack track;
    track.line = activity.line();
    track.type = activity.attribute("Sport").value_or("");
    // With several Notes elements, the last one gives the name.
    for (const auto& notes : childElements(activity, "Notes"))
        track.name = notes.trimmedStringValue();
    for (const auto& lap : childElements(activity, "Lap")) {
        bool firstTrackOfLap = true;
        for (const auto& trackElement : childElements(lap, "Track")) {
            // A segment opens for the very first Track of the activity and for each later Track
            // within a lap, while a lap's first Track appends to the previous segment; e.g. lap 1
            // with Tracks A and B and lap 2 with Track C give segments [A] and [B, C].
            if (track.segments.empty() || !firstTrackOfLap) track.segments.emplace_back();
            firstTrackOfLap = false;
            for (const auto& trackpoint : childElements(trackElement, "Trackpoint")) {
                // Trackpoints without a Position are skipped, so a Track holding only such points
                // still leaves an empty segment behind.
                if (auto point = readTrackpoint(trackpoint))
                    track.segments.back().push_back(std::move(*point));
            }
        }
    }
    return track;
}

}  // namespace

std::optional<std::vector<platform::TrackFileTrack>> readTcx(const Node& root) {
    // Separates a root that is not TCX (nothing) from a TCX document without activities (an empty
    // list).
    if (!isElement(root, "TrainingCenterDatabase")) return std::nullopt;
    std::vector<platform::TrackFileTrack> tracks;
    for (const auto& activities : childElements(root, "Activities")) {
        for (const auto& activity : childElements(activities, "Activity"))
            tracks.push_back(readActivity(activity));
    }
    return tracks;
}

}  // namespace formats
