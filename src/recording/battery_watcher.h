#pragma once

#include <memory>

#include "platform/run_loop.h"
#include "recording/gps_notifications.h"

// Watches the device's battery while battery saving is on, and posts the low-battery event once
// when the level falls to the chosen percentage ("battery_Saving_Percentage") or below. It posts
// again only after the level has been seen above that percentage (charging) or saving has been
// switched off and on. A level the device cannot report is never low. The owner keeps it; it
// checks on the main run loop every `kCheckInterval` seconds until destroyed.
class SMBatteryWatcher {
public:
    static constexpr platform::TimeInterval kCheckInterval = 30.0;

    SMBatteryWatcher();
    ~SMBatteryWatcher();
    SMBatteryWatcher(const SMBatteryWatcher&) = delete;
    SMBatteryWatcher& operator=(const SMBatteryWatcher&) = delete;

    // One look at the battery, as the timer takes it.
    void check();

private:
    std::shared_ptr<platform::Timer> timer_;
    bool posted_ = false;
};
