#include "platform/location.h"

#include <GeographicLib/Geodesic.hpp>
#include <cmath>

namespace platform {

double Location::distanceFromLocation(const Location& other) const {
    if (!hasValidCoordinate() || !other.hasValidCoordinate()) return 0;
    double metres = 0;
    GeographicLib::Geodesic::WGS84().Inverse(coordinate_.latitude, coordinate_.longitude,
                                             other.coordinate_.latitude,
                                             other.coordinate_.longitude, metres);
    return metres;
}

bool Location::hasValidCoordinate() const {
    return std::isfinite(coordinate_.latitude) && std::isfinite(coordinate_.longitude) &&
           std::abs(coordinate_.latitude) <= 90 && std::abs(coordinate_.longitude) <= 180;
}

}  // namespace platform
