#pragma once

#include <memory>
#include <optional>

#include "data/activity_dao.h"
#include "platform/location_service.h"
#include "platform/notification_center.h"

// The single owner of the positioning service for the whole life of the program. It drops fixes
// whose horizontal accuracy is worse than SMGPSStrength's threshold (and the very first fix after
// start-up, which is often stale), keeps the last accepted fix as the current location, posts
// "LocationChanged" with every accepted fix, and, while a recording asks it to, stores each
// accepted fix as a sample (through SMActivityDAO, saved at once) when the next one is accepted,
// with the distance between the two.
//
// Reached through `shared()`, created on first use with the installed environment's positioning
// service (updates started, 3 m distance filter) and dropped when another environment is
// installed. The activity and segment are not retained: samples for an activity that is gone are
// not stored. Main thread only: fixes, notifications and calls all arrive there, and samples go
// to the main thread's store context.
class SMGPSLocationManager : public platform::LocationServiceDelegate {
  public:
    // Fixes closer than this to the last one delivered are not delivered at all.
    static constexpr double kDistanceFilterMetres = 3.0;

    static std::shared_ptr<SMGPSLocationManager> shared();
    ~SMGPSLocationManager() override;
    SMGPSLocationManager(const SMGPSLocationManager&) = delete;
    SMGPSLocationManager& operator=(const SMGPSLocationManager&) = delete;

    const std::optional<platform::Location>& currentLocation() const { return currentLocation_; }
    void setCurrentLocation(const std::optional<platform::Location>& location) {
        currentLocation_ = location;
    }
    bool recording() const { return recording_; }

    // Stores accepted fixes as samples of `activity` and `timedSegment` from now on.
    void startGPSRecordingWithActivity(const std::shared_ptr<SMActivity>& activity,
                                       const std::shared_ptr<SMTimedSegment>& timedSegment);
    void stopGPSRecording() { recording_ = false; }

    void startGPSLocationManager();
    // Refused while samples are being stored, so leaving the program keeps the route whole.
    void stopGPSLocationManager();
    // Stops and restarts updates at once, for a fresh fix.
    void startStopLocationManager();

    int locationUpdateCount() const { return locationUpdateCount_; }
    void setLocationUpdateCount(int count) { locationUpdateCount_ = count; }
    int filteredUpdatedCount() const { return filteredUpdatedCount_; }
    void setFilteredUpdatedCount(int count) { filteredUpdatedCount_ = count; }
    int dataPointsSaved() const { return dataPointsSaved_; }
    void setDataPointsSaved(int count) { dataPointsSaved_ = count; }

    // The distance a sample at `from` carries when `to` is the next accepted fix: metres, in
    // the single precision samples store.
    static float sampleDistance(const platform::Location& from, const platform::Location& to) {
        return static_cast<float>(from.distanceFromLocation(to));
    }

    void didUpdateToLocation(const platform::Location& location,
                             const std::optional<platform::Location>& previous) override;
    void didFailWithError(const platform::Error& error) override;

  private:
    SMGPSLocationManager();

    std::shared_ptr<platform::LocationService> locationManager_;
    std::optional<platform::Location> currentLocation_;
    bool recording_ = false;
    std::weak_ptr<SMActivity> currentActivity_;
    std::weak_ptr<SMTimedSegment> currentTimedSegment_;
    SMActivityDAO activityDAO_;
    int locationUpdateCount_ = 0;
    int filteredUpdatedCount_ = 0;
    int dataPointsSaved_ = 0;
    platform::ObserverToken batteryObserver_;
    platform::ObserverToken forceUpdateObserver_;
    platform::ObserverToken switchedOnObserver_;
};
