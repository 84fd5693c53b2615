#include "platform/location.h"

#include <GeographicLib/Geodesic.hpp>
#include <cmath>

namespace platform {

double Location::distanceFromLocation(const Location& other) const {
    if (!hasValidCoordinate() || !other.hasValidCoordinate()) return 0;
    double metres = 0;
    GeographicLib::Geodesic::WGS84().Inverse(latitude, longitude, other.latitude, other.longitude,
                                             metres);
    return metres;
}

bool Location::hasValidCoordinate() const {
    return std::isfinite(latitude) && std::isfinite(longitude) && std::abs(latitude) <= 90 &&
           std::abs(longitude) <= 180;
}

}  // namespace platform
