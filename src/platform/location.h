#pragma once

#include "platform/date.h"

namespace platform {

// Latitude and longitude in degrees on WGS84.
struct LocationCoordinate2D {
    double latitude = 0;
    double longitude = 0;

    bool operator==(const LocationCoordinate2D&) const = default;
};

// One position fix as the positioning service delivers it. Accuracies are radii in metres where
// a larger value is worse; a negative accuracy means the value it qualifies is unknown (a fix
// without an altitude carries a vertical accuracy of -1).
class Location {
public:
    Location() = default;
    Location(LocationCoordinate2D coordinate, double altitude, double horizontalAccuracy,
             double verticalAccuracy, Date timestamp)
        : coordinate_(coordinate),
          altitude_(altitude),
          horizontalAccuracy_(horizontalAccuracy),
          verticalAccuracy_(verticalAccuracy),
          timestamp_(timestamp) {}

    const LocationCoordinate2D& coordinate() const { return coordinate_; }
    double altitude() const { return altitude_; }
    double horizontalAccuracy() const { return horizontalAccuracy_; }
    double verticalAccuracy() const { return verticalAccuracy_; }
    Date timestamp() const { return timestamp_; }

    // The geodesic distance in metres to `other` on the WGS84 ellipsoid, ignoring altitude.
    double distanceFromLocation(const Location& other) const;

    // Whether the coordinate is finite and on the globe; sources deliver nothing else.
    bool hasValidCoordinate() const;

    bool operator==(const Location&) const = default;

private:
    LocationCoordinate2D coordinate_;
    double altitude_ = 0;
    double horizontalAccuracy_ = -1;
    double verticalAccuracy_ = -1;
    Date timestamp_;
};

}  // namespace platform
