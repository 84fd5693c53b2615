/*
 * Turns an activity's ordered GPS samples into speed or pace points, with the elapsed seconds at
 * each point. Each sample's speed is its recorded distance over the seconds since the sample
 * before it, scaled from metres per second to km/h or mph. Pace is then taken from that speed
 * through `paceFromSpeed`.
 */
#include "history/speed_pace_series.h"

#include <cmath>

namespace {

constexpr double kKilometresPerHourPerMetrePerSecond = 3.6;
constexpr double kMilesPerHourPerMetrePerSecond = 2.2369362;

double finiteOrZero(double value) {
    // This rejects NaN, infinity and negatives, e.g. a zero-second gap that divides a distance by
    // zero.
    return std::isfinite(value) && value >= 0 ? value : 0;
}

}  // namespace

double SMSpeedPaceSeries::paceFromSpeed(double speed) {
    // At 10 units per hour: 60 / 10 = 6 minutes, × 60 = 360 seconds per unit. A zero speed would
    // give infinity, so `fromSamples` calls this only for positive speeds.
    return std::round((60 / speed) * 60);
}

SMSpeedPaceSeries SMSpeedPaceSeries::fromSamples(const std::vector<SMGPSPoint>& samples, int kind,
                                                 int distanceUnit) {
    SMSpeedPaceSeries series;
    series.values.reserve(samples.size());
    series.elapsed.reserve(samples.size());
    const double factor =
        distanceUnit == 1 ? kKilometresPerHourPerMetrePerSecond : kMilesPerHourPerMetrePerSecond;
    double elapsed = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        double value = 0;
        if (i > 0) {
            const double seconds =
                samples[i].createdTime.timeIntervalSinceDate(samples[i - 1].createdTime);
            // The division is done in float, so the metres per second carry float precision before
            // scaling. For example, 30 m over 10 s is 3 m/s, × 3.6 = 10.8 km/h.
            const float metresPerSecond =
                static_cast<float>(samples[i].distance) / static_cast<float>(seconds);
            // The gap counts toward elapsed time even when its speed is rejected as 0.
            elapsed += seconds;
            value = finiteOrZero(metresPerSecond * factor);
        }
        // A standstill has no pace to show: 0, not an endless one.
        if (kind == kPace) value = value > 0 ? finiteOrZero(paceFromSpeed(value)) : 0;
        series.values.push_back(value);
        series.elapsed.push_back(elapsed);
    }
    return series;
}
