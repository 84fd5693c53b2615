#pragma once

#include <string>

// Units and unit-aware texts shared by the whole system.
class SMUnit {
public:
    static constexpr const char* kDistanceUnitPreference = "distance_unit";
    static constexpr const char* kHeightUnitPreference = "height_unit";
    static constexpr const char* kWeightUnitPreference = "weight_unit";

    // The current profile's unit choices: distance 1 kilometres, 0 miles; altitude 0 metres,
    // 1 feet. No profile, no preference or any value but "0" or "1" reads as 0. Reads the
    // calling thread's object-store context.
    static int getCurrentDistanceUnit();
    static int getCurrentAltitudeUnit();

    // A duration as "HH:mm:ss" from one hour on and "mm:ss" below. Fractions of a second are
    // dropped, negative durations read as zero, and hours go past 24 rather than wrapping.
    static std::string formatNSTimeIntervalAsNSString(double seconds);
};
