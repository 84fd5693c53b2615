#pragma once

#include <memory>
#include <string>

#include "platform/notification_center.h"
#include "platform/ui/navigation_controller.h"

// The window's content: it chooses the first screen (the launch screen when a profile exists,
// after bringing every profile's preferences up to date; else the registration screen) as the
// root of the application's navigation stack, and keeps the status-bar message overlay, which
// the four overlay notifications show, hide, lock and unlock. Main thread only.
class SMRootVC {
  public:
    SMRootVC() = default;
    SMRootVC(const SMRootVC&) = delete;
    SMRootVC& operator=(const SMRootVC&) = delete;

    // Builds the root: the start-screen choice, then the overlay (hidden) and its subscriptions.
    void loadView();
    const std::shared_ptr<platform::ui::ViewController>& activeVC() const { return activeVC_; }
    const std::shared_ptr<platform::ui::NavigationController>& rootNavController() const {
        return rootNavController_;
    }

    // --- the status-bar message overlay ---
    bool isOverlayShown() const { return overlayShown_; }
    // The message as shown: upper case.
    const std::string& overlayText() const { return overlayText_; }
    bool isLocked() const { return lockstatusbar_; }
    void showStatusBarOverlay(const std::string& message);
    void hideStatusBarOverlay();
    void lockStatusBar() { lockstatusbar_ = true; }
    void unlockStatusBar();

  private:
    void loadStartScreen();

    std::shared_ptr<platform::ui::ViewController> activeVC_;
    std::shared_ptr<platform::ui::NavigationController> rootNavController_;
    std::string overlayText_;
    bool overlayShown_ = false;
    // The last message asked for should show once the overlay is unlocked.
    bool showShowStatusBar_ = false;
    std::string lastMessage_;
    bool lockstatusbar_ = false;
    platform::ObserverToken showObserver_;
    platform::ObserverToken hideObserver_;
    platform::ObserverToken lockObserver_;
    platform::ObserverToken unlockObserver_;
};
