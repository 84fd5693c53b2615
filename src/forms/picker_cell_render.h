#pragma once

#include <memory>
#include <string>
#include <vector>

#include "forms/abstract_cell_render.h"
#include "platform/notification_center.h"
#include "platform/run_loop.h"
#include "platform/ui/view.h"

// One column of a picker: its row titles and the label beside it.
struct SMPickerColumn {
    std::vector<std::string> titles;
    std::string label;
};

// The picker the cell hands to the screen while it is open, and the toolbar above it.
class SMPickerView : public platform::ui::View {
  public:
    SMPickerView(std::string kind, platform::ui::Rect frame, int cell)
        : View(std::move(kind), frame), cell_(cell) {}
    nlohmann::json model;  // what the kind shows: columns with selected rows, or the date

  protected:
    void describe(nlohmann::json& json) const override;

  private:
    int cell_;
};

// The picker pattern shared by the picker cell kinds. A one-finger tap opens the picker (once):
// it announces the item as selected and as being edited, locks the status-bar overlay, hands the
// picker and its toolbar (titled by the caption) to the delegate and slides them in. When the
// picker settles on other rows, the item takes the new value and the change is reported. Done
// closes the picker unless it is still moving, and tells the delegate the edit is complete;
// another item being selected (or none) slides it out, and it is taken away when that animation
// ends. Main thread only.
class SMPickerCellRender : public SMAbstractCellRender {
  public:
    static constexpr platform::ui::Rect kPickerParked{0, 480, 325, 240};
    static constexpr platform::ui::Rect kToolbarParked{0, 480, 325, 44};
    static constexpr platform::ui::Rect kPickerShown{0, 200, 325, 240};
    static constexpr platform::ui::Rect kToolbarShown{0, 156, 325, 44};
    static constexpr double kSlideDuration = 0.3;
    static constexpr double kOpeningSettleTime = 1.0;

    SMPickerCellRender(std::string kind, std::string reuseIdentifier);
    ~SMPickerCellRender() override;

    bool isEditing() const { return editing_; }
    bool isScrollingStopped() const { return scrollingStopped_; }
    void setIsScrollingStopped(bool stopped) { scrollingStopped_ = stopped; }
    // The picker and toolbar while they are handed out, else none.
    const std::shared_ptr<SMPickerView>& picker() const { return picker_; }
    const std::shared_ptr<SMPickerView>& toolbar() const { return toolbar_; }

    void openPicker();
    // The user is spinning the picker (it asks for row titles while it moves).
    void pickerTitleRequested() { scrollingStopped_ = false; }
    // The picker settled with `row` selected in `component`.
    void pickerDidSelectRow(int row, int component);
    void doneButtonPressed();
    // The value as the cell shows it.
    virtual std::string valueText() const = 0;

    void touchesEnded(int touchCount) override;
    bool handleEvent(const std::string& event, const nlohmann::json& action,
                     std::string& error) override;

  protected:
    virtual std::vector<SMPickerColumn> columns() const = 0;
    // The rows that show the item's value, one per column.
    virtual std::vector<int> selectedRows() const = 0;
    // Sets the item's value from one row per column.
    virtual void applySelection(const std::vector<int>& rows) = 0;
    // The picker's description for the browser; by default the columns and selected rows.
    virtual nlohmann::json pickerModel() const;
    // The item took a new value from the picker: refresh and report it.
    void valueChangedByPicker();

    void describe(nlohmann::json& model) const override;

  private:
    void slideOut();
    void removePicker();

    bool editing_ = false;
    bool scrollingStopped_ = true;
    std::shared_ptr<SMPickerView> picker_;
    std::shared_ptr<SMPickerView> toolbar_;
    platform::ObserverToken selectionObserver_;
    std::shared_ptr<platform::Timer> settleTimer_;
    std::shared_ptr<platform::Timer> removalTimer_;
};
