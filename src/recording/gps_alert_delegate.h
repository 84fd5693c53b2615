#pragma once

#include <memory>

#include "platform/run_loop.h"
#include "recording/gps_alert.h"

// Warns the user when no usable position has come within a while, and when the user has refused
// access to the positioning service. Owned by the recording screen, which subscribes it to
// "LocationCancelled" (with `gpsManagerCancelledByUser`) and stops it when it goes away. Each
// warning asks the positioning service for a fresh start ("FORCELOCATIONUPDATE"); answering a
// warning schedules the next check. Timers run on the main run loop; main thread only. The
// presenter is not retained and must outlive the monitor.
class SMGPSAlertDelegate : public std::enable_shared_from_this<SMGPSAlertDelegate> {
  public:
    explicit SMGPSAlertDelegate(SMGPSAlertPresenter& presenter) : presenter_(presenter) {}
    ~SMGPSAlertDelegate();
    SMGPSAlertDelegate(const SMGPSAlertDelegate&) = delete;
    SMGPSAlertDelegate& operator=(const SMGPSAlertDelegate&) = delete;

    // Closes a shown no-fix alert and checks for a fix 20 seconds from now.
    void startGPSMonitor();
    // Cancels the pending check and closes a shown no-fix alert.
    void stopGPSMonitor();
    void gpsManagerCancelledByUser() { gpsCancelledByUser_ = true; }

    // The user's answer to one of the monitor's alerts.
    void alertView(const std::shared_ptr<SMGPSAlert>& alert, int clickedButtonAtIndex);

    int gpsLockFailcount() const { return gpsLockFailcount_; }
    const std::shared_ptr<SMGPSAlert>& gpsLockFailView() const { return gpsLockFailView_; }
    bool gpsCancelledByUser() const { return gpsCancelledByUser_; }
    bool hasPendingCheck() const { return gpsLockTimeOutTimer_ && gpsLockTimeOutTimer_->isValid(); }

  private:
    void scheduleCheck(platform::TimeInterval seconds);
    void cancelCheck();
    void gpsLockCheck();
    void saveCancelAlert();
    void show(const std::shared_ptr<SMGPSAlert>& alert);

    SMGPSAlertPresenter& presenter_;
    std::shared_ptr<platform::Timer> gpsLockTimeOutTimer_;
    int gpsLockFailcount_ = 0;
    std::shared_ptr<SMGPSAlert> gpsLockFailView_;
    bool gpsCancelledByUser_ = false;
};
