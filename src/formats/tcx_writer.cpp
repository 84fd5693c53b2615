/*
 * Writes an ExportedActivity as a TCX v2 document with one activity. lapsOf cuts the stretches
 * into laps at each point carrying a split duration and records the distance covered before every
 * point; writeTcx sums the lap seconds, and appendLap writes each lap with its time, distance,
 * calorie share and tracks, using appendTrackpoint for the points. The laps hold pointers into the
 * activity's stretches, so the activity must outlive them.
 */
#include "formats/tcx_writer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "formats/decimal_text.h"
#include "platform/iso8601.h"
#include "platform/xml.h"

namespace formats {

namespace {

// The largest calorie count a lap can state (xsd:unsignedShort).
constexpr double kMostLapCalories = 65535;

// Points to a sample in the activity's stretches and holds the metres covered before it, counted
// across all stretches.
struct LapPoint {
    const ExportedPoint* point;
    double distanceSoFar;
};

// tracks holds one vector per piece of a stretch within the lap; seconds is the split's duration,
// or for the last lap whatever moving time the splits left.
struct Lap {
    std::vector<std::vector<LapPoint>> tracks;
    double seconds = 0;
    double metres = 0;
    bool endsAtSplit = false;
};

std::vector<Lap> lapsOf(const ExportedActivity& activity) {
    // Starts with one lap, so an activity without points still writes one lap.
    std::vector<Lap> laps(1);
    double covered = 0;
    double splitSeconds = 0;
    for (const auto& stretch : activity.stretches) {
        for (std::size_t i = 0; i < stretch.size(); ++i) {
            Lap& lap = laps.back();
            // A new track opens at the start of each stretch and at the first point of each new
            // lap, so the point after a split begins a fresh track even in the middle of a
            // stretch.
            if (lap.tracks.empty() || i == 0) lap.tracks.emplace_back();
            // Each point records the distance before its own, since a point's distance is the
            // metres to the next sample; e.g. distances 10, 12 and 8 give 0, 10 and 22.
            lap.tracks.back().push_back({&stretch[i], covered});
            covered += stretch[i].distance;
            lap.metres += stretch[i].distance;
            // The point that ends a split stays in its lap, and the next point starts the new lap.
            if (stretch[i].splitDuration) {
                lap.seconds = *stretch[i].splitDuration;
                lap.endsAtSplit = true;
                splitSeconds += lap.seconds;
                laps.emplace_back();
            }
        }
    }
    // When the last split ended on the final point, the empty lap after it is dropped and every
    // lap keeps its split seconds; otherwise the last lap gets the moving time left after the
    // splits, never below zero, e.g. 1900 seconds after splits of 600 and 620 gives 680. An
    // activity without points keeps its one empty lap with the whole duration.
    if (laps.size() > 1 && laps.back().tracks.empty()) {
        laps.pop_back();
    } else {
        laps.back().seconds = std::max(0.0, activity.duration - splitSeconds);
    }
    return laps;
}

void appendTrackpoint(std::string& text, const LapPoint& entry) {
    const ExportedPoint& point = *entry.point;
    text += "            <Trackpoint><Time>" + platform::formatIso8601(point.time) +
            "</Time><Position><LatitudeDegrees>" + decimalText(point.latitude) +
            "</LatitudeDegrees><LongitudeDegrees>" + decimalText(point.longitude) +
            "</LongitudeDegrees></Position>";
    if (point.altitude)
        text += "<AltitudeMeters>" + decimalText(*point.altitude) + "</AltitudeMeters>";
    text += "<DistanceMeters>" + roundedText(entry.distanceSoFar, 3) +
            "</DistanceMeters></Trackpoint>\n";
}

void appendLap(std::string& text, const Lap& lap, const ExportedActivity& activity,
               double lapsSeconds) {
    // An empty lap, which only occurs when the activity has no points, starts at the activity's
    // start time.
    const platform::Date start =
        lap.tracks.empty() ? activity.startTime : lap.tracks.front().front().point->time;
    // Calories are shared in proportion to lap seconds, rounded and clamped to 0 through 65535,
    // e.g. 500 kcal with a 600-second lap out of 1800 gives 167; the rounded shares need not add
    // up to the total.
    const double share = lapsSeconds > 0 ? lap.seconds / lapsSeconds : 0;
    const double calories = std::clamp(std::round(activity.burned * share), 0.0, kMostLapCalories);
    // A lap closed by a split is marked Distance; the closing lap is marked Manual.
    text += "      <Lap StartTime=\"" + platform::formatIso8601(start) + "\">\n" +
            "        <TotalTimeSeconds>" + roundedText(lap.seconds, 0) +
            "</TotalTimeSeconds>\n        <DistanceMeters>" + roundedText(lap.metres, 3) +
            "</DistanceMeters>\n        <Calories>" + roundedText(calories, 0) +
            "</Calories>\n        <Intensity>Active</Intensity>\n        <TriggerMethod>" +
            (lap.endsAtSplit ? "Distance" : "Manual") + "</TriggerMethod>\n";
    for (const auto& track : lap.tracks) {
        text += "        <Track>\n";
        for (const auto& entry : track) appendTrackpoint(text, entry);
        text += "        </Track>\n";
    }
    text += "      </Lap>\n";
}

}  // namespace

// Upper-cases the label byte by byte, so "running", "Running" and "RUNNING" all give Running;
// every other label, the empty one included, gives Other.
std::string tcxSport(const std::string& typeLabel) {
    std::string upper = typeLabel;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (upper == "RUNNING") return "Running";
    if (upper == "CYCLING") return "Biking";
    return "Other";
}

std::string writeTcx(const ExportedActivity& activity) {
    const auto laps = lapsOf(activity);
    double lapsSeconds = 0;
    // This sum is the divisor for the calorie shares; it can exceed activity.duration when the
    // splits add up to more than the moving time.
    for (const auto& lap : laps) lapsSeconds += lap.seconds;
    std::string text =
        std::string(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TrainingCenterDatabase xmlns=\"") +
        kTcxNamespace +
        "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:schemaLocation=\"http://www.garmin.com/xmlschemas/TrainingCenterDatabase/v2 "
        "http://www.garmin.com/xmlschemas/TrainingCenterDatabasev2.xsd\">\n  <Activities>\n"
        "    <Activity Sport=\"" +
        tcxSport(activity.typeLabel) + "\">\n      <Id>" +
        platform::formatIso8601(activity.startTime) + "</Id>\n";
    for (const auto& lap : laps) appendLap(text, lap, activity, lapsSeconds);
    // Notes come after the laps, inside Activity; only the label needs escaping, as the sport is
    // one of three fixed words.
    if (!activity.label.empty())
        text += "      <Notes>" + platform::xml::escape(activity.label) + "</Notes>\n";
    text += "    </Activity>\n  </Activities>\n</TrainingCenterDatabase>\n";
    return text;
}

}  // namespace formats
