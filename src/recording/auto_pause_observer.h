#pragma once

#include <memory>
#include <optional>

#include "data/activity.h"
#include "data/preferences.h"
#include "platform/location.h"
#include "platform/notification_center.h"
#include "platform/run_loop.h"

class SMActivityRecorder;
class SMGPSLocationManager;

// Pauses a recording by itself when no new accepted position has come for "autoPause_seconds"
// while recording, and resumes it when the user moves again (movement is judged on every second
// announcement after its own pause). A pause made by the user is never undone here.
//
// Created and owned by its recorder; the recorder and the activity are not retained. The two
// preference records are looked up once, at creation, and their values read at every use, so a
// change in the settings takes effect at the next timer start. Main thread only: the one-shot
// timer runs on the main run loop and "LocationChanged" arrives there.
class SMAutoPauseObserver {
  public:
    // Movement limits in metres, far below the positioning filter: any new fix counts.
    static constexpr double kResumeDistance = 0.0008;
    static constexpr double kRestartDistance = 0.0002;

    SMAutoPauseObserver(std::weak_ptr<SMActivityRecorder> activityRecorder,
                        std::shared_ptr<SMGPSLocationManager> gpsLocationManager);
    ~SMAutoPauseObserver();
    SMAutoPauseObserver(const SMAutoPauseObserver&) = delete;
    SMAutoPauseObserver& operator=(const SMAutoPauseObserver&) = delete;

    void setCurrentActivity(const std::shared_ptr<SMActivity>& activity) {
        currentActivity_ = activity;
    }
    std::shared_ptr<SMActivity> currentActivity() const { return currentActivity_.lock(); }
    // Starts the inactivity time again; nothing while auto-pause is switched off.
    void startAutoPauseTimer();
    void killTimer();
    // What the timer does when it runs out.
    void checkIfAutoPauseNeeded();
    void locationChanged();

    bool isPausedByAutoPause() const { return isPausedByAutoPause_; }
    bool hasPendingTimer() const { return inactivityTimer_ != nullptr; }
    int locationCountAfterAutoPause() const { return locationCountAfterAutoPause_; }
    const std::optional<platform::Location>& previousLocation() const { return previousLocation_; }

  private:
    bool autoPauseOn() const;
    int inactivityTime() const;
    void scheduleTimer();
    std::optional<platform::Location> currentLocation() const;

    std::weak_ptr<SMActivityRecorder> activityRecorder_;
    std::shared_ptr<SMGPSLocationManager> gpsLocationManager_;
    std::weak_ptr<SMActivity> currentActivity_;
    std::shared_ptr<platform::Timer> inactivityTimer_;
    bool isPausedByAutoPause_ = false;
    std::optional<platform::Location> previousLocation_;
    int locationCountAfterAutoPause_ = 0;
    std::shared_ptr<SMPreferences> prefAutoPauseOn_;
    std::shared_ptr<SMPreferences> prefAutoPauseInactivityTime_;
    platform::ObserverToken locationObserver_;
};
