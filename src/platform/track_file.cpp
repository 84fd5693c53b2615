/*
 * Turns a point read from a file into a Location, filling missing accuracies with the defaults,
 * and counts a track's points across all its segments.
 */
#include "platform/track_file.h"

namespace platform {

Location TrackFilePoint::location(Date timestamp) const {
    // Without an elevation the vertical accuracy is -1 even when the file gave one, so the fix
    // carries no altitude.
    const double vertical =
        elevation ? verticalAccuracy.value_or(kTrackDefaultVerticalAccuracy) : -1;
    return Location{latitude.value_or(0),
                    longitude.value_or(0),
                    elevation.value_or(0),
                    horizontalAccuracy.value_or(kTrackDefaultHorizontalAccuracy),
                    vertical,
                    timestamp};
}

std::size_t TrackFileTrack::pointCount() const {
    std::size_t count = 0;
    for (const auto& segment : segments) count += segment.size();
    return count;
}

}  // namespace platform
