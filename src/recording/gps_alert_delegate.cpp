/*
 * Watches for a position fix with a one-shot timer and shows an alert each time it fires.
 * startGPSMonitor schedules the first check after 20 s, each check shows an alert and posts a
 * force-update notification, and answering an alert schedules the next check after 30 s. When the
 * user has refused access, the alert is a settings prompt; otherwise it is a no-fix alert, whose
 * text steps through five localized messages and then stays on a default. Both callbacks hold the
 * delegate only weakly, so it must be owned by a shared_ptr, and a callback arriving after it is
 * gone does nothing.
 */
#include "recording/gps_alert_delegate.h"

#include <array>

#include "platform/environment.h"
#include "platform/text_template.h"
#include "recording/gps_notifications.h"

namespace {

// Delay before the first check after startGPSMonitor; kNextCheckSeconds is the delay after each
// answered alert.
constexpr platform::TimeInterval kFirstCheckSeconds = 20;
constexpr platform::TimeInterval kNextCheckSeconds = 30;

constexpr const char* kApplicationDisplayName = "Quenta";
constexpr const char* kLocationServicesMessage =
    "Turn On Location Services to Allow %@ to Determine Your Location";
constexpr const char* kSettingsButton = "Settings";
constexpr const char* kCancelButton = "Cancel";
// Marks the settings prompt so alertView can tell it apart; no-fix alerts are made without a tag.
constexpr int kLocationServicesAlertTag = 1234;
constexpr const char* kLocationServicesSettingsURL = "prefs:root=LocationServices";

constexpr const char* kLockAlertTitleKey = "gpslockalert.title";
constexpr const char* kLockAlertButtonKey = "gpslockalert.button";
// Indexed by the failure count: counts 0 to 4 pick msg.0 to msg.4, and count 5 or more falls back
// to the default key.
constexpr std::array<const char*, 5> kLockAlertMessageKeys = {
    "gpslockalert.msg.0", "gpslockalert.msg.1", "gpslockalert.msg.2", "gpslockalert.msg.3",
    "gpslockalert.msg.4"};
constexpr const char* kLockAlertDefaultMessageKey = "gpslockalert.msg.default";

}  // namespace

// Cancelling keeps the timer from firing, and clearing the handler detaches a no-fix alert that
// may outlive the delegate.
SMGPSAlertDelegate::~SMGPSAlertDelegate() {
    cancelCheck();
    if (gpsLockFailView_) gpsLockFailView_->setAnswerHandler(nullptr);
}

// Closes any no-fix alert left from an earlier run first; a second start just replaces the pending
// timer, because scheduleCheck cancels before scheduling.
void SMGPSAlertDelegate::startGPSMonitor() {
    saveCancelAlert();
    scheduleCheck(kFirstCheckSeconds);
}

void SMGPSAlertDelegate::stopGPSMonitor() {
    cancelCheck();
    saveCancelAlert();
}

// Keeps at most one pending check. If the delegate is not owned by a shared_ptr, weakSelf is empty
// and the check never runs.
void SMGPSAlertDelegate::scheduleCheck(platform::TimeInterval seconds) {
    cancelCheck();
    std::weak_ptr<SMGPSAlertDelegate> weakSelf = weak_from_this();
    gpsLockTimeOutTimer_ =
        platform::env().runLoop->scheduleTimer(seconds, false, [weakSelf](platform::Timer&) {
            if (auto self = weakSelf.lock()) self->gpsLockCheck();
        });
}

void SMGPSAlertDelegate::cancelCheck() {
    // Invalidated as well as dropped, so a timer the run loop still holds cannot fire.
    if (gpsLockTimeOutTimer_) gpsLockTimeOutTimer_->invalidate();
    gpsLockTimeOutTimer_.reset();
}

void SMGPSAlertDelegate::gpsLockCheck() {
    cancelCheck();
    // A refusal takes precedence. The settings prompt is not stored in gpsLockFailView_ and does
    // not raise the count, so stop and start never dismiss it.
    if (gpsCancelledByUser_) {
        show(std::make_shared<SMGPSAlert>(
            "", platform::fillTemplate(kLocationServicesMessage, kApplicationDisplayName),
            std::vector<std::string>{kSettingsButton, kCancelButton}, kLocationServicesAlertTag));
    } else {
        // Example: after two no-fix alerts the count is 2 and the message key is msg.2; at 7 it is
        // the default key.
        const auto count = static_cast<std::size_t>(gpsLockFailcount_);
        const char* messageKey = count < kLockAlertMessageKeys.size() ? kLockAlertMessageKeys[count]
                                                                      : kLockAlertDefaultMessageKey;
        auto alert = std::make_shared<SMGPSAlert>(
            platform::localizedString(kLockAlertTitleKey), platform::localizedString(messageKey),
            std::vector<std::string>{platform::localizedString(kLockAlertButtonKey)});
        // Stored so saveCancelAlert can dismiss it on stop or restart.
        gpsLockFailView_ = alert;
        show(alert);
        // Raised after showing, so the first no-fix alert uses msg.0.
        ++gpsLockFailcount_;
    }
    // Posted after both kinds of alert; the location manager answers it by stopping and restarting
    // updates.
    platform::env().notifications->post(kForceLocationUpdateNotification);
}

void SMGPSAlertDelegate::show(const std::shared_ptr<SMGPSAlert>& alert) {
    std::weak_ptr<SMGPSAlertDelegate> weakSelf = weak_from_this();
    std::weak_ptr<SMGPSAlert> weakAlert = alert;
    // The handler holds weak pointers to both the delegate and the alert, so the alert does not
    // keep itself alive through its own handler. An answer arriving after either is gone is
    // dropped.
    alert->setAnswerHandler([weakSelf, weakAlert](int index) {
        auto self = weakSelf.lock();
        auto answered = weakAlert.lock();
        if (self && answered) self->alertView(answered, index);
    });
    alert->show();
    presenter_.presentAlert(alert);
}

void SMGPSAlertDelegate::alertView(const std::shared_ptr<SMGPSAlert>& alert,
                                   int clickedButtonAtIndex) {
    // Forgets the answered alert, so a later stop does not dismiss an alert that is already
    // closed.
    if (alert == gpsLockFailView_) gpsLockFailView_.reset();
    // Button 0 of the settings prompt opens location settings and returns without rescheduling, so
    // no check runs until the monitor is started again. Cancel, and any button of a no-fix alert,
    // schedule the next check in 30 s.
    if (alert->tag() == kLocationServicesAlertTag && clickedButtonAtIndex == 0) {
        presenter_.openURL(kLocationServicesSettingsURL);
        return;
    }
    scheduleCheck(kNextCheckSeconds);
}

void SMGPSAlertDelegate::saveCancelAlert() {
    // Nothing to close when no no-fix alert is showing.
    if (!gpsLockFailView_) return;
    // Detached first, so closing it is not taken for the user's answer.
    auto alert = std::move(gpsLockFailView_);
    gpsLockFailView_.reset();
    alert->setAnswerHandler(nullptr);
    // Its handler was cleared first, so this dismissal does not schedule a check.
    alert->dismissWithClickedButtonIndex(0);
}
