/*
 * Keeps a screen's title, bar buttons, back-button flag and overlay views, and asks the
 * application to republish on each change. loadViewIfNeeded runs viewDidLoad at most once, and the
 * default action handler refuses every action.
 */
#include "platform/ui/view_controller.h"

#include <algorithm>

#include "platform/ui/application.h"

namespace platform::ui {

ViewController::ViewController() : identifier_(platform::ui::nextObjectIdentifier()) {}

void ViewController::setTitle(std::string title) {
    title_ = std::move(title);
    setNeedsDisplay();
}

void ViewController::setLeftButton(std::optional<BarButtonItem> item) {
    leftButton_ = std::move(item);
    setNeedsDisplay();
}

void ViewController::setRightButton(std::optional<BarButtonItem> item) {
    rightButton_ = std::move(item);
    setNeedsDisplay();
}

void ViewController::setHidesBackButton(bool hides) {
    hidesBackButton_ = hides;
    setNeedsDisplay();
}

void ViewController::loadViewIfNeeded() {
    // The flag is set before viewDidLoad runs, so a viewDidLoad that calls back into this method
    // does not load twice.
    if (viewLoaded_) return;
    viewLoaded_ = true;
    viewDidLoad();
}

void ViewController::addSubview(std::shared_ptr<View> view) {
    if (!view) return;
    // Removing the same pointer first keeps each view in the list at most once and moves a
    // re-added view to the end.
    removeSubview(view.get());
    subviews_.push_back(std::move(view));
    setNeedsDisplay();
}

void ViewController::removeSubview(const View* view) {
    // Compares raw pointers, so a null or unknown view removes nothing but still asks for a
    // republish.
    std::erase_if(subviews_, [view](const auto& held) { return held.get() == view; });
    setNeedsDisplay();
}

std::shared_ptr<View> ViewController::viewWithIdentifier(int identifier) const {
    const auto found =
        std::find_if(subviews_.begin(), subviews_.end(),
                     [identifier](const auto& view) { return view->identifier() == identifier; });
    return found == subviews_.end() ? nullptr : *found;
}

bool ViewController::handleAction(const nlohmann::json&, std::string& error) {
    error = "this screen takes no actions";
    return false;
}

void ViewController::setNeedsDisplay() const {
    Application::shared().setNeedsDisplay();
}

}  // namespace platform::ui
