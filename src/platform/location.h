#pragma once

#include "platform/date.h"

namespace platform {

// One position fix: degrees on WGS84, metres for altitude and accuracies (larger is worse; a
// negative accuracy means the value is unknown: a fix without an altitude carries a vertical
// accuracy of -1), and the time the fix was taken.
// Altitudes outside these, metres, are no place a person goes: below the deepest sea floor,
// above the edge of space. A source that reports one is reporting noise.
inline constexpr double kLowestPlausibleAltitude = -11'000;
inline constexpr double kHighestPlausibleAltitude = 100'000;

struct Location {
    double latitude = 0;
    double longitude = 0;
    double altitude = 0;
    double horizontalAccuracy = -1;
    double verticalAccuracy = -1;
    Date timestamp;

    // Metres along the WGS84 ellipsoid between the two coordinates (altitude is ignored); 0 when
    // either has no valid coordinate.
    double distanceFromLocation(const Location& other) const;

    // Whether the coordinate is finite and on the globe; sources deliver nothing else.
    bool hasValidCoordinate() const;

    bool operator==(const Location&) const = default;
};

}  // namespace platform
