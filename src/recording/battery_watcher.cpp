/*
 * Polls the battery on a repeating timer and posts the low-battery event once per drop to the
 * chosen percentage, with `posted_` remembering that it was sent.
 */
#include "recording/battery_watcher.h"

#include <cmath>

#include "platform/battery.h"
#include "platform/environment.h"
#include "recording/battery_saving_settings.h"

SMBatteryWatcher::SMBatteryWatcher() {
    timer_ = platform::env().runLoop->scheduleTimer(kCheckInterval, true,
                                                    [this](platform::Timer&) { check(); });
}

SMBatteryWatcher::~SMBatteryWatcher() {
    timer_->invalidate();
}

void SMBatteryWatcher::check() {
    if (!SMBatterySavingSettings::savingOn()) {
        // Clearing the flag here lets a later switch-on post again.
        posted_ = false;
        return;
    }
    const float level = platform::env().battery->level();
    if (level < 0.0f) return;
    // A level of 0.095 rounds to 10, and 10 is not above a threshold of 10, so it counts as low.
    const long percent = std::lround(static_cast<double>(level) * 100.0);
    if (percent > SMBatterySavingSettings::percentage()) {
        posted_ = false;
        return;
    }
    if (posted_) return;
    posted_ = true;
    platform::env().notifications->post(kMinimumBatteryLevelReachedNotification);
}
