/*
 * Builds alerts with one or two buttons, shows each one at once and hands it back to the caller.
 * The delegate is held only weakly, so the caller must keep it alive for button presses to reach
 * it. The communication-error alert takes all three of its texts from localized strings.
 */
#include "forms/ui_alerts.h"

#include "platform/environment.h"

using platform::ui::AlertView;

std::shared_ptr<AlertView> SMUIAlerts::showAlertWithTitle(const std::string& title,
                                                          const std::string& description,
                                                          const std::string& buttonText) {
    // An empty weak pointer means button presses reach no delegate.
    return showAlertWithTitle(title, description, buttonText, {});
}

std::shared_ptr<AlertView> SMUIAlerts::showAlertWithTitle(
    const std::string& title, const std::string& description, const std::string& buttonText,
    std::weak_ptr<platform::ui::AlertViewDelegate> delegate) {
    auto alert = std::make_shared<AlertView>(
        title, description, std::vector<std::string>{buttonText}, std::move(delegate));
    // The alert is shown before it is returned, so callers only keep or drop the pointer.
    alert->show();
    return alert;
}

std::shared_ptr<AlertView> SMUIAlerts::showAlertWithTitle(
    const std::string& title, const std::string& description, const std::string& buttonText,
    const std::string& button2Text, std::weak_ptr<platform::ui::AlertViewDelegate> delegate) {
    auto alert = std::make_shared<AlertView>(
        title, description, std::vector<std::string>{buttonText, button2Text}, std::move(delegate));
    alert->show();
    return alert;
}

std::shared_ptr<AlertView> SMUIAlerts::showCommsError() {
    // Each text is looked up by its key, so the wording can change without touching code.
    return showAlertWithTitle(platform::localizedString(kCommsErrorTitleKey),
                              platform::localizedString(kCommsErrorDescriptionKey),
                              platform::localizedString(kCommsErrorButtonKey));
}

std::shared_ptr<SMButton> SMUIAlerts::buttonWithTitle(
    const std::string& title, std::function<void()> action, platform::ui::Rect frame,
    const std::string& image, const std::string& imagePressed, bool darkTextColor) {
    // Only forwards its arguments; the action replaces a separate target and selector.
    return std::make_shared<SMButton>(title, std::move(action), frame, image, imagePressed,
                                      darkTextColor);
}
