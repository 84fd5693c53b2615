/*
 * Measures the geodesic distance between two fixes on the WGS84 ellipsoid with GeographicLib's
 * inverse solution, ignoring altitude.
 */
#include "platform/location.h"

#include <GeographicLib/Geodesic.hpp>

namespace platform {

double Location::distanceFromLocation(const Location& other) const {
    double metres = 0;
    GeographicLib::Geodesic::WGS84().Inverse(latitude, longitude, other.latitude, other.longitude,
                                             metres);
    return metres;
}

}  // namespace platform
