#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/track_file.h"

namespace formats {

using platform::TrackFileProblem;

// The recorded tracks of a GPX (1.0 or 1.1) or TCX document: the GPX tracks, or the TCX
// activities, unchecked.
struct TrackFileContent {
    std::string format;  // "GPX" or "TCX"
    std::vector<platform::TrackFileTrack> tracks;
};

// Reads the text of a track file. Nothing, and `problem` filled, when the text is not
// well-formed XML, is neither GPX nor TCX, or holds no recorded track (a GPX file of routes
// only, a TCX file of courses only). No DTD, external entity or network resource is loaded.
std::optional<TrackFileContent> readTrackFile(std::string_view text, TrackFileProblem* problem);

}  // namespace formats
