/*
 * Keeps the selected choice within range and handles the "select" event. Such an event updates the
 * selection and then always calls the owner's handler. The selected index is the only thing added
 * to the view's JSON.
 */
#include "platform/ui/choice_view.h"

#include "platform/ui/json_fields.h"

namespace platform::ui {

void ChoiceView::setSelected(int index) {
    // With three choices, index 3 or -2 both select none (-1).
    const int selected = index >= 0 && index < choiceCount() ? index : -1;
    // An unchanged selection skips the redraw.
    if (selected_ == selected) return;
    selected_ = selected;
    setNeedsDisplay();
}

bool ChoiceView::handleEvent(const std::string& event, const nlohmann::json& action,
                             std::string& error) {
    // Other events go to the base view.
    if (event != "select") return View::handleEvent(event, action, error);
    const auto index = field<int>(action, "index");
    if (!index || *index < 0 || *index >= choiceCount()) {
        error = "a select event needs the index of one of the choices";
        return false;
    }
    setSelected(*index);
    // The owner may take this view away; the handler runs from a copy.
    auto handler = onSelect_;
    // The handler runs even when the choice was already selected.
    if (handler) handler(*index);
    return true;
}

void ChoiceView::describe(nlohmann::json& json) const {
    json["selected"] = selected_;
}

}  // namespace platform::ui
