#pragma once

#include "platform/date.h"

namespace platform {

// One position fix: degrees on WGS84, metres for altitude and accuracies (larger is worse; a
// negative accuracy means the value is unknown), and the time the fix was taken.
struct Location {
    double latitude = 0;
    double longitude = 0;
    double altitude = 0;
    double horizontalAccuracy = -1;
    double verticalAccuracy = -1;
    Date timestamp;

    // Metres along the WGS84 ellipsoid between the two coordinates (altitude is ignored).
    double distanceFromLocation(const Location& other) const;
};

}  // namespace platform
