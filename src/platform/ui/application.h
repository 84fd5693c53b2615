#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/ui/action_sheet.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/navigation_controller.h"

namespace platform::ui {

// The headless application: the window with its navigation stack, the status bar, the idle
// timer, URLs handed to the outside, and the alerts and action sheets in front of the screen.
// It is a process-wide singleton reset with the platform environment. It describes the whole
// screen as JSON (`state`) and applies the browser's actions (`handleAction`), as the protocol
// in docs/ui-protocol.md states. Main thread only.
class Application {
  public:
    static Application& shared();
    // Makes `navigation` the window's content and shows its top screen.
    void setRootNavigationController(std::shared_ptr<NavigationController> navigation);
    NavigationController* rootNavigationController() const { return root_.get(); }

    bool isStatusBarHidden() const { return statusBarHidden_; }
    void setStatusBarHidden(bool hidden);
    bool isIdleTimerDisabled() const { return idleTimerDisabled_; }
    void setIdleTimerDisabled(bool disabled);
    // The browser opens the URL in a new tab. Only http, https and mailto URLs are handed out;
    // returns whether the URL was.
    bool openURL(const std::string& url);
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }

    void presentModal(std::shared_ptr<ModalView> modal);
    void dismissModal(const ModalView* modal);
    bool isPresented(const ModalView* modal) const;
    // The alert in front, or none.
    std::shared_ptr<AlertView> frontAlert() const;
    std::shared_ptr<ActionSheet> frontActionSheet() const;

    nlohmann::json state() const;
    // Applies one action of the browser. Returns false and the reason when it does not fit.
    bool handleAction(const nlohmann::json& action, std::string& error);

    // Something visible changed. When a display listener is set, it is called once from the run
    // loop after the current task, however many changes that task made.
    void setNeedsDisplay();
    void setDisplayListener(std::function<void()> listener);

  private:
    std::shared_ptr<NavigationController> root_;
    bool statusBarHidden_ = false;
    bool idleTimerDisabled_ = false;
    std::vector<std::string> openedURLs_;
    std::vector<std::shared_ptr<ModalView>> modals_;
    std::function<void()> displayListener_;
    std::shared_ptr<bool> displayPending_ = std::make_shared<bool>(false);
};

}  // namespace platform::ui
