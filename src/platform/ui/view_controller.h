#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/view.h"

namespace platform::ui {

class NavigationController;

// A button of the navigation bar.
struct BarButtonItem {
    std::string title;
    std::function<void()> action;
};

// One screen. Its view is loaded once, the first time the screen is shown (`viewDidLoad`); the
// navigation stack calls the appear/disappear hooks around every change of the top screen. A
// screen describes its content as JSON for the browser (`content`) and takes the browser's
// actions aimed at it (`handleAction`). Screens may hold overlay views (pickers, help panel,
// buttons, panels) above their content; the events of those views reach them directly. Main
// thread only.
class ViewController : public std::enable_shared_from_this<ViewController> {
  public:
    ViewController();
    virtual ~ViewController() = default;
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // Unique within the process, so that a browser action aimed at a screen that has gone is
    // refused.
    int identifier() const { return identifier_; }

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const std::optional<BarButtonItem>& leftButton() const { return leftButton_; }
    const std::optional<BarButtonItem>& rightButton() const { return rightButton_; }
    void setLeftButton(std::optional<BarButtonItem> item);
    void setRightButton(std::optional<BarButtonItem> item);
    // A screen that must not lead back to the one under it (a finished recording) hides the
    // back button; a left button hides it too.
    bool hidesBackButton() const { return hidesBackButton_; }
    void setHidesBackButton(bool hides);

    // The stack the screen is on, or none. The stack owns its screens.
    NavigationController* navigationController() const { return navigationController_; }

    bool isViewLoaded() const { return viewLoaded_; }
    void loadViewIfNeeded();

    void addSubview(std::shared_ptr<View> view);
    void removeSubview(const View* view);
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    // The view of this screen with `identifier`, or none: by default an overlay view; a screen
    // that shows further views (in its rows) finds those too.
    virtual std::shared_ptr<View> viewWithIdentifier(int identifier) const;

    // Whether the screen is drawn turned sideways (480 × 320 points) while it is in front.
    virtual bool prefersLandscape() const { return false; }

    virtual void viewDidLoad() {}
    virtual void viewWillAppear() {}
    virtual void viewDidAppear() {}
    virtual void viewWillDisappear() {}
    virtual void viewDidDisappear() {}

    // The screen's content; the default is an empty screen.
    virtual nlohmann::json content() const { return {{"kind", "blank"}}; }
    // An action from the browser for this screen. Returns false (with the reason in `error`)
    // when the action is not one the screen knows or does not fit its current state.
    virtual bool handleAction(const nlohmann::json& action, std::string& error);

    // Tells the application the screen changed, so that the browser gets the new state.
    void setNeedsDisplay() const;

  private:
    friend class NavigationController;
    int identifier_;
    std::string title_;
    std::optional<BarButtonItem> leftButton_;
    std::optional<BarButtonItem> rightButton_;
    bool hidesBackButton_ = false;
    NavigationController* navigationController_ = nullptr;
    bool viewLoaded_ = false;
    std::vector<std::shared_ptr<View>> subviews_;
};

}  // namespace platform::ui
