#pragma once

#include <vector>

#include "platform/location.h"
#include "platform/track_file.h"

namespace formats {

// One fix of an imported track that becomes a sample, with the metres its sample carries.
struct IntakeSample {
    platform::Location location;
    float distance = 0;
};

// The fixes of each stretch of a checked track (see platform::checkTrack) that a recording would
// have kept, by the rules of the live intake: a fix less accurate than SMGPSStrength's threshold is
// dropped, and so is one closer than the GPS manager's distance filter to the last fix kept.
// The first and last good fix of a stretch are always kept, so that it keeps its times. Each
// sample carries the distance to the next fix of its stretch, the last one none, as the live
// intake stores them. Stretches left without a fix are left out.
std::vector<std::vector<IntakeSample>> takeInTrack(const platform::TrackFileTrack& checkedTrack);

}  // namespace formats
