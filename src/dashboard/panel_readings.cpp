/*
 * Reads the recorder's current metrics for the panels: elapsed whole seconds, the fix accuracy and
 * the GPS title row. Each watch keeps the last values it reported and compares them on every
 * changed() call. It stores new values only when it reports a change. So each panel needs its own
 * watch, and a second caller of the same watch would take away the first caller's change.
 */
#include "dashboard/panel_readings.h"

#include <cmath>

#include "dashboard/gps_quality_wording.h"
#include "platform/environment.h"
#include "recording/activity_recorder.h"

namespace dashboard_readings {

namespace {
constexpr const char* kGpsTitleKey = "dashboard.timer.mainPanel.gps.title";
}

double elapsedWholeSeconds(const SMActivityRecorder& recorder) {
    return std::floor(
        recorder.realTimeActivityStats()->usersCurrentMetrics().statTotalElapsedTime());
}

std::optional<double> currentFixAccuracy(const SMActivityRecorder& recorder) {
    const auto& location = recorder.realTimeActivityStats()
                               ->usersCurrentMetrics()
                               .locationRealtimeStats()
                               .currentLocation();
    // There is no fix before the first location arrives, so no accuracy is given.
    if (!location) return std::nullopt;
    return location->horizontalAccuracy;
}

std::string gpsTitle(const SMActivityRecorder& recorder) {
    // The quality word depends on both the recorder's state and the accuracy, which may be absent.
    return platform::localizedString(kGpsTitleKey) + " : " +
           platform::localizedString(
               SMGpsQualityWording::keyForAccuracy(recorder.state(), currentFixAccuracy(recorder)));
}

bool SecondWatch::changed(const SMActivityRecorder& recorder) {
    const double elapsed = elapsedWholeSeconds(recorder);
    // Compares floored seconds, so 12.3 after 12.9 reads as unchanged because both are 12.
    if (elapsed == previousElapsedTimeToNearestSecond_) return false;
    previousElapsedTimeToNearestSecond_ = elapsed;
    return true;
}

bool SecondAndAccuracyWatch::changed(const SMActivityRecorder& recorder) {
    const double elapsed = elapsedWholeSeconds(recorder);
    // A missing fix maps to the same float maximum the watch starts with, so before the first fix
    // the accuracy never counts as moved.
    const double accuracy =
        currentFixAccuracy(recorder).value_or(std::numeric_limits<float>::max());
    if (elapsed == previousElapsedTimeToNearestSecond_ && accuracy == previousGpsAccuracy_)
        return false;
    previousElapsedTimeToNearestSecond_ = elapsed;
    previousGpsAccuracy_ = accuracy;
    return true;
}

}  // namespace dashboard_readings
