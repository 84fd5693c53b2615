#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/ui/action_sheet.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/navigation_controller.h"

namespace platform::ui {

// The headless application: the window with its navigation stack, the screens presented over it
// (each a navigation stack with its own bar), the status bar, the idle timer, URLs handed to the
// outside, and the alerts and action sheets in front of everything. It is a process-wide
// singleton reset with the platform environment. It describes the whole screen as JSON (`state`)
// and applies the browser's actions (`handleAction`), as the protocol in docs/ui-protocol.md
// states. Main thread only.
class Application {
  public:
    // How many of the URLs handed out the state keeps, the newest last.
    static constexpr std::size_t kOpenedURLsKept = 16;

    static Application& shared();
    // Makes `navigation` the window's content; its top screen comes into view unless a presented
    // screen covers it.
    void setRootNavigationController(std::shared_ptr<NavigationController> navigation);
    NavigationController* rootNavigationController() const { return root_.get(); }

    // Puts `navigation` in front of the root stack and of the stacks presented before it; the
    // screen it covers goes from view as for a push. A stack already shown is not presented again.
    void presentNavigationController(std::shared_ptr<NavigationController> navigation);
    // Takes `navigation` and every stack presented over it away; the screen below comes back
    // into view. A stack that is not presented is ignored.
    void dismissNavigationController(const NavigationController* navigation);
    const std::vector<std::shared_ptr<NavigationController>>& presentedNavigationControllers()
        const {
        return presented_;
    }
    // The stack the user sees and acts on: the last presented one, else the root; none before a
    // root is set.
    NavigationController* frontNavigationController() const;

    bool isStatusBarHidden() const { return statusBarHidden_; }
    void setStatusBarHidden(bool hidden);
    // A short message shown over the status bar ("" shows none).
    const std::string& statusBarMessage() const { return statusBarMessage_; }
    void setStatusBarMessage(std::string message);
    bool isIdleTimerDisabled() const { return idleTimerDisabled_; }
    void setIdleTimerDisabled(bool disabled);
    // The browser opens the URL in a new tab. Only http, https and mailto URLs are handed out;
    // returns whether the URL was. Only the last kOpenedURLsKept are kept, with the count of all.
    bool openURL(const std::string& url);
    const std::deque<std::string>& openedURLs() const { return openedURLs_; }
    std::uint64_t openedURLCount() const { return openedURLCount_; }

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
    bool handleModalAction(const std::string& type, const nlohmann::json& action,
                           std::string& error);
    static bool handleNavigationAction(NavigationController& navigation,
                                       const nlohmann::json& action, std::string& error);
    static bool handleViewEvent(const ViewController& screen, const nlohmann::json& action,
                                std::string& error);

    std::shared_ptr<NavigationController> root_;
    std::vector<std::shared_ptr<NavigationController>> presented_;
    bool statusBarHidden_ = false;
    bool idleTimerDisabled_ = false;
    std::string statusBarMessage_;
    std::deque<std::string> openedURLs_;
    std::uint64_t openedURLCount_ = 0;
    std::vector<std::shared_ptr<ModalView>> modals_;
    std::function<void()> displayListener_;
    std::shared_ptr<bool> displayPending_ = std::make_shared<bool>(false);
};

}  // namespace platform::ui
