/*
 * Builds the root navigation stack and mirrors the four overlay notifications onto the
 * application's status-bar message. While the bar is locked, show and hide requests are dropped.
 * The show handler still records the latest message, so unlockStatusBar can replay it. The
 * observer lambdas capture this as a raw pointer, so the object must outlive its subscriptions.
 */
#include "app/root_vc.h"

#include <algorithm>
#include <cctype>

#include "app/app_notifications.h"
#include "app/launch_pad_vc.h"
#include "app/register_vc.h"
#include "data/profile_dao.h"
#include "data/sm_defaults.h"
#include "platform/environment.h"
#include "platform/ui/application.h"

namespace {

// Each byte goes through unsigned char because std::toupper on a negative char is undefined; bytes
// are converted one at a time.
std::string upperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

void SMRootVC::loadView() {
    loadStartScreen();
    overlayShown_ = false;
    auto& notifications = *platform::env().notifications;
    showObserver_ = notifications.addObserver(
        kShowStatusBarOverlayNotification, [this](const platform::Notification& notification) {
            // An object that is not a std::string gives an empty message.
            const auto* text = std::any_cast<std::string>(&notification.object);
            // Recorded before the show call, so a show that arrives while locked still appears
            // after unlocking.
            showShowStatusBar_ = true;
            lastMessage_ = text ? *text : "";
            showStatusBarOverlay(lastMessage_);
        });
    hideObserver_ = notifications.addObserver(
        kHideStatusBarOverlayNotification,
        [this](const platform::Notification&) { hideStatusBarOverlay(); });
    lockObserver_ = notifications.addObserver(
        kStatusBarLockNotification, [this](const platform::Notification&) { lockStatusBar(); });
    unlockObserver_ = notifications.addObserver(
        kStatusBarUnlockNotification, [this](const platform::Notification&) { unlockStatusBar(); });
}

void SMRootVC::loadStartScreen() {
    const auto profiles = SMProfileDAO().getProfileListWithError();
    if (!profiles.empty()) {
        // Every profile's preferences are migrated before the launch pad reads them.
        for (const auto& profile : profiles) SMDefaults::migrateProfileWithDefaults(profile);
        activeVC_ = std::make_shared<SMLaunchPadVC>();
    } else {
        activeVC_ = std::make_shared<SMRegisterVC>();
    }
    rootNavController_ = std::make_shared<platform::ui::NavigationController>(activeVC_);
    platform::ui::Application::shared().setRootNavigationController(rootNavController_);
}

void SMRootVC::showStatusBarOverlay(const std::string& message) {
    // While locked nothing changes, not even overlayText_ or overlayShown_.
    if (lockstatusbar_) return;
    overlayText_ = upperCase(message);
    overlayShown_ = true;
    platform::ui::Application::shared().setStatusBarMessage(overlayText_);
}

void SMRootVC::hideStatusBarOverlay() {
    if (lockstatusbar_) return;
    overlayShown_ = false;
    platform::ui::Application::shared().setStatusBarMessage("");
}

void SMRootVC::unlockStatusBar() {
    lockstatusbar_ = false;
    // Once any show notification has arrived, unlocking shows lastMessage_ again; before that,
    // unlocking hides the overlay.
    if (showShowStatusBar_) {
        showStatusBarOverlay(lastMessage_);
    } else {
        hideStatusBarOverlay();
    }
}
