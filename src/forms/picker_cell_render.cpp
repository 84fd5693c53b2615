/*
 * Implements the base of the picker cells. Opening adds a picker view and a toolbar as temporary
 * subviews through the delegate. A row pick updates the item through the kind's columns,
 * selectedRows and applySelection, and Done or another field's selection closes the picker.
 * editing_ marks an open picker and scrollingStopped_ gates Done. Two run-loop timers capture
 * this: one settles after opening and one removes the views after the slide-out.
 */
#include "forms/picker_cell_render.h"

#include "forms/widget_notifications.h"
#include "platform/environment.h"
#include "platform/ui/application.h"
#include "platform/ui/json_fields.h"

void SMPickerView::describe(nlohmann::json& json) const {
    // The cell identifier is written first, so a "cell" key in the view's model overwrites it.
    json["cell"] = cell_;
    json.update(model);
}

SMPickerCellRender::SMPickerCellRender(std::string kind, std::string reuseIdentifier)
    : SMAbstractCellRender(std::move(kind), std::move(reuseIdentifier)) {
    // While editing, any selection announcement slides the picker out unless it carries this
    // cell's own widget, as openPicker's does. An object that is not a widget pointer also closes
    // it.
    selectionObserver_ = platform::env().notifications->addObserver(
        kWidgetFieldSelected, [this](const platform::Notification& notification) {
            if (!editing_) return;
            const auto* selected = std::any_cast<std::shared_ptr<SMWidget>>(&notification.object);
            if (selected && *selected == currentWidget()) return;
            slideOut();
        });
}

SMPickerCellRender::~SMPickerCellRender() {
    // Both timer callbacks capture this, so the timers are cancelled before the cell goes away.
    if (settleTimer_) settleTimer_->invalidate();
    if (removalTimer_) removalTimer_->invalidate();
}

void SMPickerCellRender::touchesEnded(int touchCount) {
    auto item = currentWidget();
    if (touchCount != 1 || !item || !item->isTouchEnabled()) return;
    openPicker();
}

void SMPickerCellRender::openPicker() {
    auto item = currentWidget();
    if (!item) return;
    // This flag is set even when the picker is already open, so a second tap makes Done work
    // again.
    scrollingStopped_ = true;
    if (editing_) return;
    auto& notifications = *platform::env().notifications;
    notifications.post(kWidgetFieldSelected, item);
    notifications.post(kWidgetFieldBeginEditing, item);
    editing_ = true;
    notifications.post(kNotifStatusbarLock);
    platform::ui::Application::shared().setStatusBarHidden(false);

    // A pending removal is cancelled and any old views are removed at once, so this cell never has
    // two pairs attached.
    if (removalTimer_) removalTimer_->invalidate();
    if (picker_) removePicker();
    // Both views start at their parked frames and then move to the shown frames.
    picker_ = std::make_shared<SMPickerView>("picker", kPickerParked, identifier());
    picker_->model = pickerModel();
    toolbar_ = std::make_shared<SMPickerView>("pickerToolbar", kToolbarParked, identifier());
    toolbar_->model = {{"title", item->mainLabel()}, {"done", "Done"}};
    // Without a delegate the views are made but never attached.
    if (auto* receiver = delegate()) {
        receiver->addTempSubview(picker_);
        receiver->addTempSubview(toolbar_);
    }
    // slidePickerIn
    picker_->setFrame(kPickerShown);
    toolbar_->setFrame(kToolbarShown);
    // Any earlier settle timer is replaced, so only one can fire.
    if (settleTimer_) settleTimer_->invalidate();
    settleTimer_ = platform::env().runLoop->scheduleTimer(
        kOpeningSettleTime, false, [this](platform::Timer&) { scrollingStopped_ = true; });
    setNeedsDisplay();
}

void SMPickerCellRender::pickerDidSelectRow(int row, int component) {
    scrollingStopped_ = true;
    // The component is checked against both the selected rows and the columns, and the row against
    // that column's titles. An out-of-range or unchanged pick does nothing except mark scrolling
    // as stopped. With columns of 10 and 60 titles and rows {3, 15}, row 20 of component 1 applies
    // {3, 20}.
    auto rows = selectedRows();
    const auto all = columns();
    if (component < 0 || component >= static_cast<int>(rows.size()) ||
        component >= static_cast<int>(all.size())) {
        return;
    }
    if (row < 0 || row >= static_cast<int>(all[component].titles.size())) return;
    if (rows[component] == row) return;
    rows[component] = row;
    applySelection(rows);
    valueChangedByPicker();
}

void SMPickerCellRender::valueChangedByPicker() {
    // The picker's model is rebuilt so it shows the new selection.
    if (picker_) picker_->model = pickerModel();
    if (auto* receiver = delegate()) receiver->widgetValueChanged(*currentWidget());
    setNeedsDisplay();
}

void SMPickerCellRender::doneButtonPressed() {
    // Done is ignored until scrolling has stopped. The views are then removed at once, without a
    // slide, and the delegate gets widgetEditComplete.
    if (!scrollingStopped_) return;
    removePicker();
    editing_ = false;
    setNeedsDisplay();
    if (auto* receiver = delegate()) receiver->widgetEditComplete(*currentWidget());
}

void SMPickerCellRender::slideOut() {
    // editing_ is cleared even when there is no picker. The views stay for kSlideDuration before
    // removal, and a new removal timer replaces an older one.
    editing_ = false;
    if (!picker_) return;
    // slidePickerOut
    picker_->setFrame(kPickerParked);
    toolbar_->setFrame(kToolbarParked);
    if (removalTimer_) removalTimer_->invalidate();
    removalTimer_ = platform::env().runLoop->scheduleTimer(
        kSlideDuration, false, [this](platform::Timer&) { removePicker(); });
    setNeedsDisplay();
}

void SMPickerCellRender::removePicker() {
    // Views are detached only through a delegate, but both pointers are released either way.
    if (auto* receiver = delegate()) {
        if (picker_) receiver->removeTempSubview(picker_.get());
        if (toolbar_) receiver->removeTempSubview(toolbar_.get());
    }
    picker_.reset();
    toolbar_.reset();
}

nlohmann::json SMPickerCellRender::pickerModel() const {
    auto list = nlohmann::json::array();
    const auto rows = selectedRows();
    const auto all = columns();
    for (std::size_t i = 0; i < all.size(); ++i) {
        list.push_back({{"titles", all[i].titles},
                        {"label", all[i].label},
                        {"selected", i < rows.size() ? rows[i] : 0}});
    }
    return {{"mode", "columns"}, {"columns", std::move(list)}};
}

bool SMPickerCellRender::handleEvent(const std::string& event, const nlohmann::json& action,
                                     std::string& error) {
    if (event == "pickerDone") {
        doneButtonPressed();
        return true;
    }
    if (event == "pickerSpin") {
        pickerTitleRequested();
        return true;
    }
    if (event == "pickerSelect") {
        const auto component = platform::ui::field<int>(action, "component");
        const auto row = platform::ui::field<int>(action, "row");
        // Both integers must be present; pickerDidSelectRow takes the row before the component.
        if (!component || !row) {
            error = "a pickerSelect event needs a component and a row";
            return false;
        }
        pickerDidSelectRow(*row, *component);
        return true;
    }
    return SMAbstractCellRender::handleEvent(event, action, error);
}

void SMPickerCellRender::describe(nlohmann::json& model) const {
    // valueText is the kind's own text for the item's value.
    model["value"] = valueText();
    model["editing"] = editing_;
    // In table editing mode the value field gets its background and end caps.
    const bool framed = currentWidget()->isTableInEditingMode();
    model["valueBackground"] = framed ? "textfieldpickerbg.png" : "";
    model["valueCaps"] =
        framed ? nlohmann::json::array({"textfieldpickerbgleft.png", "textfieldpickerbgright.png"})
               : nlohmann::json::array();
}
