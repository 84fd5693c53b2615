#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/activity.h"
#include "platform/notification_center.h"
#include "platform/run_loop.h"
#include "service/alert_actions.h"
#include "service/soap_request.h"
#include "service/veltrano.h"

// The sending of one activity to the training-log account from a screen: the login test, the
// send button, the manual upload, the send before sharing, the busy text and the sent message,
// each delayed step a timer on the main run loop. The screen that owns the flow says what opens
// the account menu and what follows a confirmed sent message. Main thread only.
class SMVeltranoSendFlow : public std::enable_shared_from_this<SMVeltranoSendFlow> {
  public:
    static constexpr const char* kMessageTitle = "Message";
    static constexpr const char* kAlreadySentMessage = "Workout already sent to Veltrano.";
    static constexpr const char* kNoAccountMessage =
        "To send Activity to Veltrano, enter your User Name and Password";
    static constexpr const char* kLoginFailedMessage =
        "Veltrano Connection Failed, Check your User Name and Password";
    static constexpr const char* kNoAccountForShareMessage =
        "Veltrano Connection Failed, Enter your User Name and Password";
    static constexpr const char* kSendingText = "Sending workout to Veltrano";
    static constexpr const char* kSentMessage = "Workout sent to Veltrano.";
    static constexpr const char* kShareNeedsSendMessage =
        "To share you first need to send your activity to Veltrano.";
    static constexpr const char* kOk = "Ok";
    static constexpr const char* kOkUpper = "OK";
    static constexpr const char* kCancel = "Cancel";
    static constexpr const char* kSend = "Send";

    static std::shared_ptr<SMVeltranoSendFlow> create(std::shared_ptr<SMActivity> activity);
    ~SMVeltranoSendFlow();

    void setOpenAccountMenu(std::function<void()> open) { openAccountMenu_ = std::move(open); }
    void setSentMessageConfirmed(std::function<void()> then) { confirmed_ = std::move(then); }
    const std::shared_ptr<SMAlertActions>& alerts() const { return alerts_; }
    const std::shared_ptr<SMActivity>& activity() const { return activity_; }

    // The login test with the stored account; its outcome becomes `loginStatus`.
    void runLoginTest(std::function<void()> then = {});
    const std::optional<bool>& loginStatus() const { return loginStatus_; }

    // The send button of the details screen.
    void sendButtonPressed();
    // The "Send" answer to the question before sharing an activity not uploaded yet.
    void sendBeforeSharing();
    // Uploads the activity, or shares it again when it was uploaded before, with a fresh account
    // object; returns the request.
    static std::shared_ptr<SoapRequest> uploadOrReShare(
        const std::shared_ptr<SMActivity>& activity);

    // The busy text, shown after `delay` seconds; removing it cancels one still to come.
    void showBusyAfter(double delay);
    void removeBusy();
    // After `delay` seconds: the busy text goes and, for a manual send, the sent message shows;
    // confirming it runs `onConfirmed` (the screen's follow-up unless given).
    void sentMessageCheckAfter(double delay, std::function<void()> onConfirmed = {});

    static void setFlag(const char* key, bool on = true);
    static void removeFlag(const char* key);
    static bool flag(const char* key);

  private:
    explicit SMVeltranoSendFlow(std::shared_ptr<SMActivity> activity);
    void after(double seconds, std::function<void()> step);
    void sendWithMessageAfter(double delay);
    void manualUpload();
    void offerAccountMenu(const char* message);

    std::shared_ptr<SMActivity> activity_;
    std::shared_ptr<SMAlertActions> alerts_ = SMAlertActions::create();
    std::function<void()> openAccountMenu_;
    std::function<void()> confirmed_;
    std::optional<bool> loginStatus_;
    std::shared_ptr<SoapRequest> request_;
    std::vector<std::shared_ptr<platform::Timer>> timers_;
    std::shared_ptr<platform::Timer> busyTimer_;
    platform::ObserverToken loadingObserver_;
};
