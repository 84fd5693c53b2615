#pragma once

#include <string>
#include <vector>

#include "formats/track_intake.h"

namespace formats {

// The name under which an imported activity keeps the identity of its track (a note on it).
inline constexpr const char* kImportedTrackMetaName = "importedTrack";

// What stays the same when a track is imported again, from the same file or from a GPX or TCX
// export of its activity: 64 hexadecimal digits of SHA-256 over the times (to the millisecond)
// and the exact coordinates of the fixes kept, stretch by stretch. Elevations and accuracies
// are left out, as not every format carries them.
std::string trackIdentity(const std::vector<std::vector<IntakeSample>>& stretches);

}  // namespace formats
