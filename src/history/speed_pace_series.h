#pragma once

#include <string>
#include <vector>

#include "data/gps_point.h"

// The speed or pace of an activity over its time, one point per stored sample: the speed from
// the metres a sample records and the seconds since the sample before it (by creation time), in
// km/h or mph; the pace as whole seconds per unit. The first point, and any speed or pace that is
// negative or not finite, is 0.
struct SMSpeedPaceSeries {
    enum Kind : int { kSpeed = 1, kPace = 2 };

    std::vector<double> values;
    // Seconds since the first sample, at each point.
    std::vector<double> elapsed;

    // `samples` in capture order; `distanceUnit` 1 kilometres, 0 miles.
    static SMSpeedPaceSeries fromSamples(const std::vector<SMGPSPoint>& samples, int kind,
                                         int distanceUnit);
    // Seconds per unit at `speed` units per hour, to the nearest second.
    static double paceFromSpeed(double speed);
};
