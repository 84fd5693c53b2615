/*
 * Keeps each shown alert's button actions, keyed by the alert's address, and passes itself to each
 * alert as a weak delegate. An answer looks up the entry, removes it and runs the chosen action
 * once.
 */
#include "service/alert_actions.h"

std::shared_ptr<SMAlertActions> SMAlertActions::create() {
    // Uses new because the constructor is private. Objects must come from create, since show needs
    // weak_from_this.
    return std::shared_ptr<SMAlertActions>(new SMAlertActions());
}

std::shared_ptr<platform::ui::AlertView> SMAlertActions::show(const std::string& title,
                                                              const std::string& message,
                                                              std::vector<std::string> buttons,
                                                              std::vector<Action> actions) {
    auto alert = std::make_shared<platform::ui::AlertView>(title, message, std::move(buttons),
                                                           weak_from_this());
    actions_[alert.get()] = std::move(actions);
    alert->show();
    return alert;
}

void SMAlertActions::alertView(platform::ui::AlertView& alert, int clickedButtonAtIndex) {
    const auto found = actions_.find(&alert);
    if (found == actions_.end()) return;
    // Moved out and erased before running, so a repeated answer finds nothing and an action may
    // show further alerts.
    const auto actions = std::move(found->second);
    actions_.erase(found);
    // An index out of range or an empty action does nothing; with three buttons and two actions,
    // button 2 runs nothing.
    if (clickedButtonAtIndex >= 0 && clickedButtonAtIndex < static_cast<int>(actions.size()) &&
        actions[static_cast<std::size_t>(clickedButtonAtIndex)]) {
        actions[static_cast<std::size_t>(clickedButtonAtIndex)]();
    }
}
