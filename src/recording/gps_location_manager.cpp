/*
 * Owns the positioning service for the whole process. shared() creates it lazily and registers,
 * once, a reset hook that drops it when another environment is installed. The constructor
 * configures the service and subscribes to three notifications: low battery stops updates (refused
 * while recording), a forced update restarts them, and switched-on starts them. Each fix is
 * filtered. While recording, the previously accepted fix is stored together with its distance to
 * the new one, so a sample is written only once its successor arrives.
 */
#include "recording/gps_location_manager.h"

#include <mutex>

#include "platform/environment.h"
#include "platform/log.h"
#include "platform/text_template.h"
#include "recording/gps_notifications.h"
#include "recording/gps_strength.h"

namespace {

constexpr const char* kFailureLogTemplate = "locationManager: didFailWithError; %@";

// A function-local static, so the holder exists before first use; the reset hook empties it.
std::shared_ptr<SMGPSLocationManager>& instance() {
    static std::shared_ptr<SMGPSLocationManager> manager;
    return manager;
}

}  // namespace

std::shared_ptr<SMGPSLocationManager> SMGPSLocationManager::shared() {
    static std::once_flag resetHook;
    // call_once adds the hook only once, even though the instance may be reset and created again
    // many times.
    std::call_once(resetHook,
                   [] { platform::Environment::addResetHook([] { instance().reset(); }); });
    // Uses new because the constructor is private and make_shared cannot reach it.
    if (!instance()) instance().reset(new SMGPSLocationManager());
    return instance();
}

SMGPSLocationManager::SMGPSLocationManager() {
    auto& environment = platform::env();
    locationManager_ = environment.locationService;
    // Without a positioning service the manager still exists and subscribes, but every start and
    // stop call does nothing.
    if (locationManager_) {
        locationManager_->setDelegate(this);
        locationManager_->setDistanceFilter(kDistanceFilterMetres);
        locationManager_->setDesiredAccuracy(platform::kLocationAccuracyBest);
        locationManager_->startUpdatingLocation();
    }
    auto& notifications = *environment.notifications;
    batteryObserver_ = notifications.addObserver(
        kMinimumBatteryLevelReachedNotification,
        [this](const platform::Notification&) { stopGPSLocationManager(); });
    forceUpdateObserver_ = notifications.addObserver(
        kForceLocationUpdateNotification,
        [this](const platform::Notification&) { startStopLocationManager(); });
    switchedOnObserver_ = notifications.addObserver(
        kGpsSwitchedOnNotification,
        [this](const platform::Notification&) { startGPSLocationManager(); });
}

SMGPSLocationManager::~SMGPSLocationManager() {
    if (locationManager_) {
        locationManager_->stopUpdatingLocation();
        locationManager_->setDelegate(nullptr);
    }
}

void SMGPSLocationManager::startGPSRecordingWithActivity(
    const std::shared_ptr<SMActivity>& activity,
    const std::shared_ptr<SMTimedSegment>& timedSegment) {
    currentActivity_ = activity;
    currentTimedSegment_ = timedSegment;
    recording_ = true;
}

void SMGPSLocationManager::startGPSLocationManager() {
    if (locationManager_) locationManager_->startUpdatingLocation();
}

void SMGPSLocationManager::stopGPSLocationManager() {
    // While recording, the stop is refused entirely, and no switched-off notification is posted.
    if (recording_) return;
    if (locationManager_) locationManager_->stopUpdatingLocation();
    platform::env().notifications->post(kGpsSwitchedOffNotification);
}

void SMGPSLocationManager::startStopLocationManager() {
    if (!locationManager_) return;
    // Stopped and started back to back, so the service begins a fresh series of fixes.
    locationManager_->stopUpdatingLocation();
    locationManager_->startUpdatingLocation();
}

void SMGPSLocationManager::didUpdateToLocation(const platform::Location& location,
                                               const std::optional<platform::Location>&) {
    // Counts every fix, rejected ones included. Example with a 130 m threshold: the first fix is
    // dropped whatever its accuracy, a second at 140 m is dropped, and a third at 20 m is
    // accepted.
    ++locationUpdateCount_;
    // The first fix after start-up is often a stale one the receiver kept from before.
    if (!SMGPSStrength::isAccurateEnough(location.horizontalAccuracy) ||
        locationUpdateCount_ <= 1) {
        ++filteredUpdatedCount_;
        return;
    }
    // The stored sample is the previous accepted fix, not this one, so its distance to the next
    // fix is known. The first sample can be the last fix accepted before recording began.
    if (recording_ && currentLocation_) {
        auto activity = currentActivity_.lock();
        auto timedSegment = currentTimedSegment_.lock();
        if (activity && timedSegment) {
            ++dataPointsSaved_;
            // The distance is in metres, narrowed to float; fixes 10 m apart store 10.0f.
            activityDAO_.addGPSDataToActivity(activity, timedSegment, currentLocation_,
                                              sampleDistance(*currentLocation_, location));
        }
    }
    // Becomes current even when nothing was stored because the activity or segment is gone.
    currentLocation_ = location;
    platform::env().notifications->post(kLocationChangedNotification, location);
}

void SMGPSLocationManager::didFailWithError(const platform::Error& error) {
    // Only a denial posts LocationCancelled; other errors are just logged.
    if (error.code == platform::kLocationErrorDenied) {
        platform::env().notifications->post(kLocationCancelledNotification);
    }
    const std::string line = platform::fillTemplate(kFailureLogTemplate, error.description);
    DebugCode::debugLogString(line);
    platform::log(line);
}
