/*
 * Pauses a recording by itself when the one-shot inactivity timer runs out while recording, and
 * resumes it when later fixes show movement. While recording, each fix that moved more than
 * `kRestartDistance` restarts the timer, so the timer only runs out after the inactivity time
 * passes without such a fix. `checkIfAutoPauseNeeded` then pauses the recorder and marks the pause
 * as its own. `locationChanged`, driven by the location notification, keeps the previous fix and a
 * count of fixes since the auto-pause, and calls the recorder's `start()` when the compared fixes
 * lie far enough apart. The recorder is held weakly, so each use locks it and skips the call when
 * it is gone.
 */
#include "recording/auto_pause_observer.h"

#include "data/sm_defaults.h"
#include "platform/environment.h"
#include "recording/activity_recorder.h"
#include "recording/gps_location_manager.h"
#include "recording/gps_notifications.h"
#include "voice/profile_preference.h"

namespace {

// Auto-resume compares every second announcement with the one two before it.
constexpr int kFirstAnnouncementAfterPause = 1;
constexpr int kComparedAnnouncementAfterPause = 3;

}  // namespace

SMAutoPauseObserver::SMAutoPauseObserver(std::weak_ptr<SMActivityRecorder> activityRecorder,
                                         std::shared_ptr<SMGPSLocationManager> gpsLocationManager)
    : activityRecorder_(std::move(activityRecorder)),
      gpsLocationManager_(std::move(gpsLocationManager)),
      prefAutoPauseOn_(voice::currentProfilePreferenceRecord(SMDefaults::kAutoPauseOn)),
      prefAutoPauseInactivityTime_(
          voice::currentProfilePreferenceRecord(SMDefaults::kAutoPauseSeconds)) {
    // The handler captures `this`; the token is kept in `locationObserver_`.
    locationObserver_ = platform::env().notifications->addObserver(
        kLocationChangedNotification, [this](const platform::Notification&) { locationChanged(); });
}

SMAutoPauseObserver::~SMAutoPauseObserver() {
    killTimer();
}

bool SMAutoPauseObserver::autoPauseOn() const {
    return voice::preferenceIsOn(
        voice::preferenceValue(SMDefaults::kAutoPauseOn, prefAutoPauseOn_));
}

int SMAutoPauseObserver::inactivityTime() const {
    // An unreadable seconds value gives 0, so the timer is scheduled with no delay.
    return static_cast<int>(
        voice::preferenceNumber(
            voice::preferenceValue(SMDefaults::kAutoPauseSeconds, prefAutoPauseInactivityTime_))
            .value_or(0));
}

void SMAutoPauseObserver::startAutoPauseTimer() {
    if (!autoPauseOn()) return;
    scheduleTimer();
}

void SMAutoPauseObserver::scheduleTimer() {
    // Killing first keeps at most one inactivity timer pending.
    killTimer();
    inactivityTimer_ = platform::env().runLoop->scheduleTimer(
        inactivityTime(), false, [this](platform::Timer&) { checkIfAutoPauseNeeded(); });
}

void SMAutoPauseObserver::killTimer() {
    if (inactivityTimer_) inactivityTimer_->invalidate();
    inactivityTimer_.reset();
}

void SMAutoPauseObserver::checkIfAutoPauseNeeded() {
    killTimer();
    // The flag is cleared first and set only when the recorder is actually recording. A timer that
    // fires during a user pause therefore never marks that pause as an auto-pause.
    isPausedByAutoPause_ = false;
    auto recorder = activityRecorder_.lock();
    if (recorder && recorder->state() == SMActivityRecorder::kActivityStateRecording) {
        isPausedByAutoPause_ = true;
        recorder->pause();
    }
}

std::optional<platform::Location> SMAutoPauseObserver::currentLocation() const {
    return gpsLocationManager_ ? gpsLocationManager_->currentLocation() : std::nullopt;
}

void SMAutoPauseObserver::locationChanged() {
    const auto location = currentLocation();
    if (!location) return;
    auto recorder = activityRecorder_.lock();
    if (isPausedByAutoPause_) {
        ++locationCountAfterAutoPause_;
        // Fix 1 after the pause is stored, fix 2 is skipped and fix 3 is compared with fix 1.
        if (locationCountAfterAutoPause_ == kFirstAnnouncementAfterPause) {
            previousLocation_ = location;
        } else if (locationCountAfterAutoPause_ == kComparedAnnouncementAfterPause) {
            // With no stored fix, the comparison fails and the counter is reset to 1.
            if (previousLocation_ &&
                previousLocation_->distanceFromLocation(*location) > kResumeDistance) {
                isPausedByAutoPause_ = false;
                // This calls `scheduleTimer` directly rather than `startAutoPauseTimer`, so the
                // setting is not checked again here.
                scheduleTimer();
                if (recorder) recorder->start();
            } else {
                // The counter goes back to 1 with the current fix stored, so the next comparison
                // comes two fixes later.
                locationCountAfterAutoPause_ = kFirstAnnouncementAfterPause;
                previousLocation_ = location;
            }
        }
        return;
    }
    locationCountAfterAutoPause_ = 0;
    // The first fix after a resume has no predecessor in this branch only if `previousLocation_`
    // was never set. A fix while not recording never restarts the timer.
    if (recorder && recorder->state() == SMActivityRecorder::kActivityStateRecording &&
        previousLocation_ &&
        previousLocation_->distanceFromLocation(*location) > kRestartDistance) {
        startAutoPauseTimer();
    }
    // Updated at every accepted fix outside an auto-pause, so the restart test always compares
    // consecutive fixes.
    previousLocation_ = location;
}
