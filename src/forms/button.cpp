/*
 * Implements the self-laid-out button. The browser's "press" event reaches press only while the
 * button is enabled, and any other event goes to View. describe adds the title, images, cap and
 * text colour to the view's description.
 */
#include "forms/button.h"

#include "forms/ui_alerts.h"

SMButton::SMButton(std::string title, std::function<void()> action, platform::ui::Rect frame,
                   std::string image, std::string imagePressed, bool darkTextColor)
    : View("button", frame),
      title_(std::move(title)),
      action_(std::move(action)),
      image_(std::move(image)),
      imagePressed_(std::move(imagePressed)),
      darkTextColor_(darkTextColor) {}

void SMButton::press() const {
    // The action may take this button away, so it runs from a copy.
    auto action = action_;
    if (action) action();
}

void SMButton::setTitle(std::string title) {
    // A redraw is asked for only when the title really changes.
    if (title_ == title) return;
    title_ = std::move(title);
    setNeedsDisplay();
}

void SMButton::setEnabled(bool enabled) {
    // A redraw is asked for only when the state really changes.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    setNeedsDisplay();
}

bool SMButton::handleEvent(const std::string& event, const nlohmann::json& action,
                           std::string& error) {
    if (event != "press") return View::handleEvent(event, action, error);
    // A press on a disabled button is refused with a reason, and the action does not run.
    if (!enabled_) {
        error = "the button is disabled";
        return false;
    }
    press();
    return true;
}

void SMButton::describe(nlohmann::json& json) const {
    json["title"] = title_;
    json["image"] = image_;
    json["imagePressed"] = imagePressed_;
    json["leftCap"] = SMUIAlerts::kButtonLeftCap;
    // The text colour is chosen by the constructor's flag and never changes afterwards.
    json["textColor"] = darkTextColor_ ? "black" : "white";
    json["enabled"] = enabled_;
}
