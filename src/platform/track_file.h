#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/date.h"
#include "platform/location.h"

namespace platform {

// Track files larger than this are refused: their tree would take several times as much memory,
// and a whole day of points taken once a second fills only a fifth of it.
inline constexpr std::uintmax_t kLargestTrackFileBytes = 64 * 1024 * 1024;

// Accuracies given to a point whose file states none, in metres: what a good receiver reaches
// under an open sky.
inline constexpr double kTrackDefaultHorizontalAccuracy = 5;
inline constexpr double kTrackDefaultVerticalAccuracy = 10;

// Why a track file cannot be used: a sentence for people, and the line of the file it concerns
// (0 when it concerns none in particular).
struct TrackFileProblem {
    long line = 0;
    std::string message;
};

// One point of a track as a file (GPX or TCX) states it, before anything is checked: every
// value may be missing or unreadable. Degrees, metres; `line` is where the point starts in the
// file (0 when not known).
struct TrackFilePoint {
    long line = 0;
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::optional<double> elevation;
    std::optional<double> horizontalAccuracy;
    std::optional<double> verticalAccuracy;
    // The text of the point's time element, when it has one, and that text read as a date.
    std::optional<std::string> timeText;
    std::optional<Date> time;

    // The fix the point stands for, at `timestamp`: the file's accuracies, else
    // kTrackDefaultHorizontalAccuracy, and kTrackDefaultVerticalAccuracy when the point has an
    // elevation, -1 (no altitude) when it has none. The coordinate must be present.
    Location location(Date timestamp) const;
};

// One track of a file (a GPX track or route, a TCX activity): its points in file order, split
// into the stretches recorded without a pause (GPX track segments, TCX tracks).
struct TrackFileTrack {
    long line = 0;
    std::string name;
    // The kind of activity the file names (GPX `type`, TCX `Sport`), as written.
    std::string type;
    std::vector<std::vector<TrackFilePoint>> segments;

    std::size_t pointCount() const;
};

}  // namespace platform
