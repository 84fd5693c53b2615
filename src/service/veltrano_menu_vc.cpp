/*
 * Builds the account menu from the current profile's stored records and turns each edit, switch
 * flip and button press into calls on `SMVeltrano` and on the screen's `SMVeltranoSendFlow`. The
 * menu and the flow coordinate through boolean flags kept in the platform defaults:
 * `kComeForNewLoginScreenKey` selects send mode and allows login tests on edit, and
 * `kSuccessfullyLoginedAccountKey` freezes the fields after a good test. A send first checks the
 * fields and the flow's login status. It waits 2 seconds, uploads or shares again, and 4 seconds
 * later offers the sent message, whose confirmation leaves the screen.
 */
#include "service/veltrano_menu_vc.h"

#include "data/profile_dao.h"
#include "platform/environment.h"
#include "platform/ui/application.h"
#include "platform/ui/message_view_controller.h"
#include "platform/ui/navigation_controller.h"
#include "platform/url.h"
#include "service/service_settings.h"
#include "service/upload_flags.h"
#include "voice/profile_preference.h"

namespace {

// Empty when the current profile has no user name record.
std::string storedUsername() {
    return voice::currentProfilePreference(kVeltranoUsernamePreference).value_or("");
}

// Empty both when there is no password record and when its value cannot be decrypted, so callers
// only see filled or empty.
std::string storedPassword() {
    const auto record = voice::currentProfilePreferenceRecord(kVeltranoPasswordPreference);
    return record ? record->decryptedValue().value_or("") : std::string();
}

}  // namespace

// Send mode needs both the flag and an activity. With the flag set but no activity, the menu still
// shows the auto-upload switch. The right button reads "SKIP" while the
// first-visit-from-registration flag is set; either label leaves through `leave`.
SMVeltranoMenuVC::SMVeltranoMenuVC(std::shared_ptr<SMActivity> activity)
    : activity_(std::move(activity)),
      flow_(SMVeltranoSendFlow::create(activity_)),
      fromSend_(SMVeltranoSendFlow::flag(kComeForNewLoginScreenKey) && activity_) {
    auto& parms = widgetTableParms();
    parms.title = fromSend_ ? kLoginTitle : kSetupTitle;
    parms.rightButtonEnabled = true;
    parms.rightButtonTxt =
        SMVeltranoSendFlow::flag(kComingFirstTimeFromRegisterKey) ? kSkip : kDone;
    buildSections();
    setEditing(true);
}

// Linear search over every section, returning the first widget with the tag, or nullptr. In send
// mode `kAutoUploadTag` is absent, and in setup mode `kSendTag` is absent. The name and password
// tags always exist.
std::shared_ptr<SMWidget> SMVeltranoMenuVC::item(Tag tag) const {
    for (const auto& section : const_cast<SMVeltranoMenuVC*>(this)->widgetSectionsArray()) {
        for (const auto& widget : section->widgetArray()) {
            if (widget->tag() == tag) return widget;
        }
    }
    return nullptr;
}

// Three sections numbered 0 to 2. The middle one holds exactly one widget, the send button or the
// switch, chosen by `fromSend_`.
void SMVeltranoMenuVC::buildSections() {
    auto account = std::make_shared<SMWidgetSection>(0);
    account->setSectionHeaderTxt(platform::localizedString(kSectionKey));
    auto username = SMWidget::initWithType(kWidgetEditText);
    username->setMainLabel(platform::localizedString(kUsernameKey));
    username->setValue(storedUsername());
    username->setCanEditValue(true);
    username->setTag(kUsernameTag);
    auto password = SMWidget::initWithType(kWidgetEditText);
    password->setMainLabel(platform::localizedString(kPasswordKey));
    password->setDataType(kDataTypePassword);
    // Decrypted for the field only: the page learns no more than that it is filled.
    password->setValue(storedPassword());
    password->setCanEditValue(true);
    password->setTag(kPasswordTag);
    account->widgetArray() = {username, password};

    auto connection = std::make_shared<SMWidgetSection>(1);
    connection->setSectionHeaderTxt(platform::localizedString(kConnectionSectionKey));
    if (fromSend_) {
        auto send = SMWidget::initWithType(kWidgetSmallSelect);
        send->setMainLabel(kSendButton);
        send->setTag(kSendTag);
        connection->widgetArray().push_back(send);
    } else {
        auto autoUpload = SMWidget::initWithType(kWidgetSmallSwitch);
        autoUpload->setMainLabel(kAutoUpload);
        // The switch starts from the stored preference, not from a login test.
        autoUpload->setOn(voice::preferenceIsOn(
            voice::currentProfilePreference(kVeltranoSendActivitiesOnPreference)));
        autoUpload->setTag(kAutoUploadTag);
        connection->widgetArray().push_back(autoUpload);
    }

    auto registration = std::make_shared<SMWidgetSection>(2);
    registration->setSectionHeaderTxt(platform::localizedString(kRegisterSectionKey));
    auto about = SMWidget::initWithType(kWidgetSmallSelect);
    about->setMainLabel(platform::localizedString(kAboutKey));
    about->setTag(kAboutTag);
    auto signUp = SMWidget::initWithType(kWidgetSmallSelect);
    signUp->setMainLabel(platform::localizedString(kRegisterKey));
    signUp->setTag(kRegisterTag);
    registration->widgetArray() = {about, signUp};
    widgetSectionsArray() = {account, connection, registration};
}

// Clearing this flag on each exit lets the next visit edit the account again after a good test on
// this one.
void SMVeltranoMenuVC::viewWillDisappear() {
    SMWidgetRenderVC::viewWillDisappear();
    SMVeltranoSendFlow::removeFlag(kSuccessfullyLoginedAccountKey);
}

// A flip of the switch goes to `switchFlipped`, and every other tag except the two account fields
// is ignored.
void SMVeltranoMenuVC::widgetValueChanged(SMWidget& widget) {
    if (widget.tag() == kAutoUploadTag) return switchFlipped(widget);
    if (widget.tag() != kUsernameTag && widget.tag() != kPasswordTag) return;
    // After a good test on this visit, an edit is undone by rewriting the field from the store.
    if (SMVeltranoSendFlow::flag(kSuccessfullyLoginedAccountKey)) {
        widget.setValue(widget.tag() == kUsernameTag ? storedUsername() : storedPassword());
        refreshTableView();
        return;
    }
    // Both fields are stored together on every edit of either. A failed store shows the returned
    // reason and skips the login test.
    const auto username = item(kUsernameTag)->value();
    const auto password = item(kPasswordTag)->value();
    std::string error;
    if (!SMVeltrano::setAccount(username, password, &error)) {
        flow_->alerts()->show(SMVeltranoSendFlow::kMessageTitle, error, {SMVeltranoSendFlow::kOk});
        return;
    }
    // `setAccount` turns automatic uploads off in the store; this mirrors that on the switch,
    // which exists only in setup mode.
    if (auto autoUpload = item(kAutoUploadTag)) autoUpload->setOn(false);
    refreshTableView();
    testLoginIfSending();
}

// Checks the flag rather than `fromSend_`, and only tests when both fields are filled. The test
// reads the credentials just stored by `setAccount`.
void SMVeltranoMenuVC::testLoginIfSending() {
    if (!SMVeltranoSendFlow::flag(kComeForNewLoginScreenKey) ||
        item(kUsernameTag)->value().empty() || item(kPasswordTag)->value().empty()) {
        return;
    }
    flow_->showBusyAfter(0.05);
    // The busy text is removed when the answer arrives. The weak pointer makes a late answer do
    // nothing once the flow is gone.
    flow_->runLoginTest([weak = std::weak_ptr<SMVeltranoSendFlow>(flow_)] {
        if (auto flow = weak.lock()) flow->removeBusy();
    });
}

// Tests the user name from the field with the stored, decrypted password. This test runs for a
// flip in either direction.
void SMVeltranoMenuVC::switchFlipped(SMWidget& autoUpload) {
    flow_->showBusyAfter(0.05);
    const auto username = item(kUsernameTag)->value();
    auto self = std::static_pointer_cast<SMVeltranoMenuVC>(shared_from_this());
    auto answered = [weak = std::weak_ptr<SMVeltranoMenuVC>(self),
                     widget = autoUpload.shared_from_this()](bool good) {
        auto menu = weak.lock();
        if (!menu) return;
        menu->flow_->removeBusy();
        // Only a flip to on depends on the answer: the switch stays on only if the test was good,
        // and a good test also freezes the fields. A flip to off stays off, and no alert is shown
        // for it.
        if (widget->on()) {
            widget->setOn(good);
            if (good) SMVeltranoSendFlow::setFlag(kSuccessfullyLoginedAccountKey);
            menu->flow_->alerts()->show(
                platform::localizedString(kAlertTitleKey),
                platform::localizedString(good ? kAlertSuccessKey : kAlertFailKey),
                {platform::localizedString(kAlertOkKey)});
        }
        // The preference follows the switch's final state, for example "0" after a failed test of
        // a flip to on.
        voice::setCurrentProfilePreference(kVeltranoSendActivitiesOnPreference,
                                           widget->on() ? "1" : "0");
        menu->refreshTableView();
    };
    SMVeltrano::testLogin(username, storedPassword(), answered);
}

// Two checks run in order: both fields must be filled, then the flow's login status must be
// exactly true. An unset status, from no test yet on this flow, counts as failed like a false one.
void SMVeltranoMenuVC::sendPressed() {
    const auto& flow = flow_;
    if (item(kUsernameTag)->value().empty() || item(kPasswordTag)->value().empty()) {
        flow->alerts()->show(SMVeltranoSendFlow::kMessageTitle,
                             SMVeltranoSendFlow::kNoAccountMessage,
                             {SMVeltranoSendFlow::kCancel, SMVeltranoSendFlow::kOk});
        return;
    }
    if (flow->loginStatus() != true) {
        flow->alerts()->show(SMVeltranoSendFlow::kMessageTitle,
                             SMVeltranoSendFlow::kLoginFailedMessage,
                             {SMVeltranoSendFlow::kCancel, SMVeltranoSendFlow::kOk});
        return;
    }
    auto weak = std::weak_ptr<SMVeltranoMenuVC>(
        std::static_pointer_cast<SMVeltranoMenuVC>(shared_from_this()));
    // The 2-second timer is not kept, and the weak pointer makes it do nothing once the menu is
    // gone.
    platform::env().runLoop->scheduleTimer(2.0, false, [weak](platform::Timer&) {
        auto menu = weak.lock();
        if (!menu) return;
        auto& defaults = *platform::env().defaults;
        defaults.setBool(kDataLoadedKey, true);
        defaults.setBool(kActivityUploadedOnAccountKey, true);
        menu->flow_->showBusyAfter(0.01);
        // `kShowMessageForManuallyUploadedKey` is what makes the later sent-message check show its
        // alert.
        defaults.setBool(kManuallyShareKey, true);
        defaults.setBool(kShowMessageForManuallyUploadedKey, true);
        defaults.setBool(kSentToVeltranoButtonClickedKey, true);
        defaults.synchronize();
        SMVeltranoSendFlow::uploadOrReShare(menu->activity_);
        // Confirming the sent message sets the success flag even if the menu is gone. It leaves
        // only a menu that still exists.
        menu->flow_->sentMessageCheckAfter(4.0, [weak] {
            SMVeltranoSendFlow::setFlag(kWorkoutSentSuccessfullyInAccountScreenKey);
            if (auto menu = weak.lock()) menu->leave();
        });
    });
}

std::string SMVeltranoMenuVC::registrationURL() {
    const auto endpoint =
        platform::parseHttpUrl(serviceSetting(kServiceEndpointKey, kDefaultServiceEndpoint));
    const std::string host = endpoint ? endpoint->host : std::string("www.veltrano.com");
    return "https://" + host + kRegisterPath;
}

void SMVeltranoMenuVC::widgetValueSelected(SMWidget& widget) {
    switch (widget.tag()) {
        case kSendTag:
            sendPressed();
            break;
        case kAboutTag:
            // The explanation page is pushed only when the menu sits in a navigation controller.
            if (auto* navigation = navigationController()) {
                navigation->pushViewController(
                    std::make_shared<platform::ui::MessageViewController>(
                        kWhatIsIt, platform::localizedString(kAboutIconKey)));
            }
            break;
        case kRegisterTag:
            platform::ui::Application::shared().openURL(registrationURL());
            break;
        default:
            break;
    }
}

void SMVeltranoMenuVC::rightButtonPressed() {
    leave();
}

// Does nothing outside a navigation controller. On the first visit from registration it clears
// that flag, sets the go-home flag and returns to the root screen. Otherwise it goes back one
// screen.
void SMVeltranoMenuVC::leave() {
    auto* navigation = navigationController();
    if (!navigation) return;
    if (SMVeltranoSendFlow::flag(kComingFirstTimeFromRegisterKey)) {
        SMVeltranoSendFlow::setFlag(kGoToHomeKey);
        SMVeltranoSendFlow::removeFlag(kComingFirstTimeFromRegisterKey);
        navigation->popToRootViewControllerAnimated();
        return;
    }
    navigation->popViewControllerAnimated();
}
