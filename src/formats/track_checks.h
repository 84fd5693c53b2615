#pragma once

#include "formats/track_file_reader.h"
#include "platform/track_file.h"

namespace formats {

// Faster than this between two points of one stretch is no journey but a receiver's jump (an
// airliner cruises below it): km/h.
inline constexpr double kFastestImportedSpeed = 1000;

// Whether every point of `track` can be taken as a recorded fix: it has points; each has a
// latitude (-90 to 90) and a longitude (-180 to 180), an elevation between the limits above when
// it has one, and a readable time; times never go
// backwards; and within a stretch no step is faster than kFastestImportedSpeed (steps within
// the same second count as a second long). Otherwise `problem` names the first fault and its
// line.
bool checkTrack(const platform::TrackFileTrack& track, TrackFileProblem* problem);

}  // namespace formats
