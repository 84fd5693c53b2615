/*
 * Implements three control cells. A switch flips on a "switch" event, an option toggles on a tap,
 * and a slider stores the number from a "slider" event. Each one writes the new state into the
 * widget, tells the delegate and asks for a redraw. The switch and the option also post
 * kWidgetFieldSelected with their widget.
 */
#include "forms/control_renders.h"

#include <cmath>

#include "forms/widget_notifications.h"
#include "platform/environment.h"
#include "platform/ui/json_fields.h"

namespace {
void announceSelected(SMWidget& item) {
    // Picker cells cast this notification's object to std::shared_ptr<SMWidget>, so the widget is
    // posted in that form.
    platform::env().notifications->post(kWidgetFieldSelected, item.shared_from_this());
}
}  // namespace

SMSmallSwitchRender::SMSmallSwitchRender() : SMAbstractCellRender("switch", "cellId 2") {}

void SMSmallSwitchRender::switchFlipped() {
    auto item = currentWidget();
    if (!item) return;
    // The switch announces the selection before it changes the value; the option does so after.
    announceSelected(*item);
    item->setOn(!item->on());
    if (auto* receiver = delegate()) receiver->widgetValueChanged(*item);
    setNeedsDisplay();
}

bool SMSmallSwitchRender::handleEvent(const std::string& event, const nlohmann::json& action,
                                      std::string& error) {
    if (event != "switch") return SMAbstractCellRender::handleEvent(event, action, error);
    switchFlipped();
    return true;
}

void SMSmallSwitchRender::describe(nlohmann::json& model) const {
    // describe dereferences the widget without a check, so it needs a filled cell.
    model["on"] = currentWidget()->on();
}

SMOptionRender::SMOptionRender() : SMAbstractCellRender("option", "cellId 3") {}

void SMOptionRender::touchesEnded(int touchCount) {
    auto item = currentWidget();
    if (touchCount != 1 || !item || !item->isTouchEnabled()) return;
    // Unlike the switch, the option reports through widgetOptionValueChange rather than
    // widgetValueChanged.
    item->setOn(!item->on());
    setNeedsDisplay();
    announceSelected(*item);
    if (auto* receiver = delegate()) receiver->widgetOptionValueChange(*item);
}

void SMOptionRender::describe(nlohmann::json& model) const {
    model["checked"] = currentWidget()->on();
}

SMSliderRender::SMSliderRender() : SMAbstractCellRender("slider", "cellId 14") {}

void SMSliderRender::sliderReleased(double value) {
    auto item = currentWidget();
    if (!item) return;
    item->setNumericValue(value);
    if (auto* receiver = delegate()) receiver->widgetValueChanged(*item);
    setNeedsDisplay();
}

bool SMSliderRender::handleEvent(const std::string& event, const nlohmann::json& action,
                                 std::string& error) {
    if (event != "slider") return SMAbstractCellRender::handleEvent(event, action, error);
    const auto value = platform::ui::finiteNumberField(action, "value");
    // When the field gives no number, the event is refused and the widget is left unchanged.
    if (!value) {
        error = "a slider event needs a numeric value";
        return false;
    }
    sliderReleased(*value);
    return true;
}

void SMSliderRender::describe(nlohmann::json& model) const {
    model["value"] = currentWidget()->numericValue();
    model["track"] = "slider_background.png";
    model["knob"] = "slider_knob.png";
}
