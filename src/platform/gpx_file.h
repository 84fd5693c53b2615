#pragma once

#include <optional>
#include <vector>

#include "platform/track_file.h"
#include "platform/xml.h"

namespace platform {

// The tracks and routes of a GPX document, 1.0 or 1.1 (elements are matched by local name, so a
// file without the GPX namespace is read too), with every point as it stands; nothing is
// checked or dropped here.
struct GpxFile {
    // One per `trk`, a segment per `trkseg` (empty ones included).
    std::vector<TrackFileTrack> tracks;
    // One per `rte`, its points as one segment.
    std::vector<TrackFileTrack> routes;
};

// A point's coordinate comes from its `lat` and `lon`, its elevation and time from `ele` and
// `time`, its accuracies from the first `hacc` or `horizontalAccuracy` (`vacc` or
// `verticalAccuracy`) element anywhere inside it, extensions included. Nothing when `root` is
// not a `gpx` element.
std::optional<GpxFile> readGpx(const xml::Node& root);

}  // namespace platform
