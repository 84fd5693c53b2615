#pragma once

#include <string>

#include "formats/exported_activity.h"

namespace formats {

inline constexpr const char* kGpxNamespace = "http://www.topografix.com/GPX/1/1";

// The activity as a GPX 1.1 document: its label and start time as metadata, one track named by
// the label with the type's label as its type, one track segment per stretch, each point with
// its time and, when the fix had one, its elevation. Coordinates are written exactly.
std::string writeGpx(const ExportedActivity& activity);

}  // namespace formats
