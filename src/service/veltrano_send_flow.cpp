/*
 * Drives one activity's send from a screen. Every delayed step is a non-repeating main run loop
 * timer: general steps are kept in `timers_` and the busy text in `busyTimer_`, and the destructor
 * invalidates both. State shared with other screens lives as boolean flags in the platform
 * defaults, each write synchronized at once. The send button and the send before sharing both
 * check the account, then reach `sendWithMessageAfter`. That method schedules the busy text,
 * uploads through `uploadOrReShare` and schedules the sent-message check. The login status used by
 * these checks is only set by `runLoginTest`.
 */
#include "service/veltrano_send_flow.h"

#include "platform/environment.h"
#include "platform/ui/application.h"
#include "service/sharing_decisions.h"
#include "service/upload_flags.h"
#include "service/vlpub_service.h"

namespace {

// Seconds between the remove-loading notification and the removal of the busy text.
constexpr double kBusyRemovalAfterReply = 6.0;

}  // namespace

// The constructor is private so a flow is always owned by a shared_ptr before `weak_from_this` is
// taken. A weak pointer taken earlier would never lock. The observer holds the flow weakly, so the
// registration does not keep it alive.
std::shared_ptr<SMVeltranoSendFlow> SMVeltranoSendFlow::create(
    std::shared_ptr<SMActivity> activity) {
    std::shared_ptr<SMVeltranoSendFlow> flow(new SMVeltranoSendFlow(std::move(activity)));
    flow->loadingObserver_ = platform::env().notifications->addObserver(
        kRemoveLoadingViewNotification,
        [weak = flow->weak_from_this()](const platform::Notification&) {
            if (auto self = weak.lock()) {
                // Each notification schedules one more removal, 6 seconds later.
                self->after(kBusyRemovalAfterReply, [weak] {
                    if (auto flow = weak.lock()) flow->removeBusy();
                });
            }
        });
    return flow;
}

SMVeltranoSendFlow::SMVeltranoSendFlow(std::shared_ptr<SMActivity> activity)
    : activity_(std::move(activity)) {}

// Invalidating here stops pending steps, including a busy text still to appear, from running after
// the flow is gone.
SMVeltranoSendFlow::~SMVeltranoSendFlow() {
    for (const auto& timer : timers_) timer->invalidate();
    if (busyTimer_) busyTimer_->invalidate();
}

// Each write is synchronized at once so other screens reading the defaults see it.
void SMVeltranoSendFlow::setFlag(const char* key, bool on) {
    auto& defaults = *platform::env().defaults;
    defaults.setBool(key, on);
    defaults.synchronize();
}

void SMVeltranoSendFlow::removeFlag(const char* key) {
    auto& defaults = *platform::env().defaults;
    defaults.removeObject(key);
    defaults.synchronize();
}

bool SMVeltranoSendFlow::flag(const char* key) {
    return platform::env().defaults->boolForKey(key);
}

// Drops timers that have fired or were invalidated before adding the new one, so `timers_` holds
// only pending steps.
void SMVeltranoSendFlow::after(double seconds, std::function<void()> step) {
    std::erase_if(timers_, [](const auto& timer) { return !timer->isValid(); });
    timers_.push_back(platform::env().runLoop->scheduleTimer(
        seconds, false, [step = std::move(step)](platform::Timer&) { step(); }));
}

// A fresh `SMVeltrano` reads the stored credentials at the time of the test. Keeping the request
// in `request_` replaces any earlier test's request.
void SMVeltranoSendFlow::runLoginTest(std::function<void()> then) {
    request_ = SMVeltrano::create()->testLogin(
        [weak = weak_from_this(), then = std::move(then)](bool good) {
            auto self = weak.lock();
            if (!self) return;
            // The status is set before `then` runs, so `then` already sees the new outcome.
            self->loginStatus_ = good;
            if (then) then();
        });
}

// Only the latest call's delay counts. For example, `showBusyAfter(0.5)` followed by `removeBusy`
// at 0.3 seconds means the text never appears.
void SMVeltranoSendFlow::showBusyAfter(double delay) {
    if (busyTimer_) busyTimer_->invalidate();
    busyTimer_ = platform::env().runLoop->scheduleTimer(delay, false, [](platform::Timer&) {
        platform::ui::Application::shared().setStatusBarMessage(kSendingText);
    });
}

void SMVeltranoSendFlow::removeBusy() {
    if (busyTimer_) busyTimer_->invalidate();
    auto& application = platform::ui::Application::shared();
    // Clears the status bar only while it still shows the sending text, leaving any other message
    // alone.
    if (application.statusBarMessage() == kSendingText) application.setStatusBarMessage("");
}

void SMVeltranoSendFlow::sentMessageCheckAfter(double delay, std::function<void()> onConfirmed) {
    after(delay, [weak = weak_from_this(), onConfirmed = std::move(onConfirmed)] {
        auto self = weak.lock();
        if (!self) return;
        self->removeBusy();
        // The flag is removed on the first check, so two checks after one manual send give one
        // alert. A send that never set it gives none.
        if (!flag(kShowMessageForManuallyUploadedKey)) return;
        removeFlag(kShowMessageForManuallyUploadedKey);
        // Falls back to the screen's follow-up as set when the timer fires, not when it was
        // scheduled.
        auto then = onConfirmed ? onConfirmed : self->confirmed_;
        self->alerts_->show(kMessageTitle, kSentMessage, {kOk}, {then});
    });
}

void SMVeltranoSendFlow::offerAccountMenu(const char* message) {
    // Cancel does nothing. Ok sets the flag that opens the account menu in send mode, then calls
    // the opener captured at the time of the offer, if any.
    alerts_->show(kMessageTitle, message, {kCancel, kOk}, {{}, [open = openAccountMenu_] {
                                                               setFlag(kComeForNewLoginScreenKey);
                                                               if (open) open();
                                                           }});
}

std::shared_ptr<SoapRequest> SMVeltranoSendFlow::uploadOrReShare(
    const std::shared_ptr<SMActivity>& activity) {
    auto veltrano = SMVeltrano::create();
    // An activity without a workout identifier of 5 or more characters is sent as new. Otherwise
    // its identifier is stored under the selected-workout key, which the re-share reads.
    if (!SMVeltrano::isActivityUploaded(activity->uuid())) {
        setFlag(kManuallyUploadingWorkoutKey);
        return veltrano->sendActivityToVeltrano(activity);
    }
    auto& defaults = *platform::env().defaults;
    defaults.setString(kSelectedWorkoutIdKey,
                       SMVeltrano::workoutIdentifierForActivity(activity->uuid()).value_or(""));
    defaults.synchronize();
    return veltrano->sendManualActivityToVeltrano(activity);
}

void SMVeltranoSendFlow::manualUpload() {
    // An unset status counts as a failed login and offers the account menu instead of sending.
    if (loginStatus_ != true) return offerAccountMenu(kLoginFailedMessage);
    auto& defaults = *platform::env().defaults;
    // Earlier social-sharing results are cleared unless a social activity was chosen.
    if (!defaults.boolForKey(kSelectSocialActivityKey)) {
        defaults.removeObject(kSentToTwitterKey);
        defaults.removeObject(kSentToEmailKey);
        defaults.removeObject(kSentToFacebookKey);
    }
    // Set before the upload so the later `sentMessageCheckAfter` shows the sent message.
    setFlag(kShowMessageForManuallyUploadedKey);
    request_ = uploadOrReShare(activity_);
}

void SMVeltranoSendFlow::sendWithMessageAfter(double delay) {
    setFlag(kActivityUploadedOnAccountKey);
    // The busy text comes 0.5 seconds later. The sent-message check comes after `delay`: 3 seconds
    // from the send button and 4 before sharing.
    showBusyAfter(0.5);
    manualUpload();
    sentMessageCheckAfter(delay);
}

void SMVeltranoSendFlow::sendButtonPressed() {
    // An already uploaded activity only gets the alert, and no flags change.
    if (SMVeltrano::isActivityUploaded(activity_->uuid())) {
        alerts_->show(kMessageTitle, kAlreadySentMessage, {kOk});
        return;
    }
    // These flags are written before the account check, so they hold even when the account menu is
    // offered instead.
    auto& defaults = *platform::env().defaults;
    defaults.setBool(kSentToVeltranoButtonClickedKey, true);
    defaults.setBool(kSentToEmailKey, false);
    defaults.setBool(kDataLoadedKey, true);
    defaults.removeObject(kSentToTwitterAfterWorkoutSentKey);
    defaults.removeObject(kSentToFacebookAfterWorkoutSentKey);
    defaults.removeObject(kSentToEmailAfterWorkoutSentKey);
    defaults.synchronize();
    if (!SMVeltrano::create()->isAccountSetUp()) return offerAccountMenu(kNoAccountMessage);
    sendWithMessageAfter(3.0);
}

// Checks the account first, then the login status, each with its own message. `manualUpload`
// repeats the login check.
void SMVeltranoSendFlow::sendBeforeSharing() {
    setFlag(kWorkoutUploadedWithAutoShareKey);
    setFlag(kDataLoadedKey);
    if (!SMVeltrano::create()->isAccountSetUp()) return offerAccountMenu(kNoAccountForShareMessage);
    if (loginStatus_ != true) return offerAccountMenu(kLoginFailedMessage);
    sendWithMessageAfter(4.0);
}
