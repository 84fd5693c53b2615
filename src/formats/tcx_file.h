#pragma once

#include <optional>
#include <vector>

#include "platform/track_file.h"
#include "platform/xml.h"

namespace formats {

// The activities of a Training Center (TCX) document, each as one track: its `Sport` as the
// type, its `Notes` as the name, every trackpoint with a position in order. A `Track` element
// begins a new stretch (a pause), except the first track of a lap, which goes on from the lap
// before: laps only cut the distance, not the recording. Trackpoints without a `Position`
// (taken before the receiver had a fix, or indoors) are left out; everything else is kept as it
// stands, unchecked. Elements are matched by local name. Nothing when `root` is not a
// `TrainingCenterDatabase` element.
std::optional<std::vector<platform::TrackFileTrack>> readTcx(const platform::xml::Node& root);

}  // namespace formats
