#pragma once

#include <cstdint>

#include "platform/date.h"
#include "platform/location.h"

// A stored sample's values without its record, for screens that draw whole tracks: reading
// thousands of these costs far less than making the records. Absent values read as the
// record's getters read them (0, and 1970 for an absent time).
struct SMGPSPoint {
    std::int64_t objectID = 0;  // the sample's record
    // The sample as a position fix (SMGPSData::getCLLocation).
    platform::Location location;
    platform::Date createdTime;
    // Metres travelled to the next accepted fix.
    double distance = 0;
};
