#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "forms/widget.h"

// The base of every cell kind. A cell shows one item at a time (`fillInCell` replaces it) and
// keeps it alive while it shows it; it reports the user's touches to the item's delegate. Its
// `viewModel` is what the browser draws for the row. Main thread only.
class SMAbstractCellRender {
  public:
    SMAbstractCellRender(std::string kind, std::string reuseIdentifier);
    virtual ~SMAbstractCellRender();
    SMAbstractCellRender(const SMAbstractCellRender&) = delete;
    SMAbstractCellRender& operator=(const SMAbstractCellRender&) = delete;

    // Unique within the process; the browser names the cell by it.
    int identifier() const { return identifier_; }
    const std::string& kind() const { return kind_; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    const std::shared_ptr<SMWidget>& currentWidget() const { return currentWidget_; }

    virtual void fillInCell(std::shared_ptr<SMWidget> widget);
    virtual void refreshDisplay();
    // Row height in points.
    virtual double getHeight() const { return 55; }

    bool big() const { return big_; }
    void styleCellBackgroundWithSizeBig(bool big);
    const std::string& backgroundImage() const { return backgroundImage_; }
    const std::string& selectedBackgroundImage() const { return selectedBackgroundImage_; }

    // A finished touch on the row with `touchCount` fingers.
    virtual void touchesEnded(int touchCount);
    // A browser event for this cell ("switch", "text", "pickerSelect", …). Returns false with the
    // reason when the cell kind takes no such event or the item does not allow it now.
    virtual bool handleEvent(const std::string& event, const nlohmann::json& action,
                             std::string& error);

    nlohmann::json viewModel() const;

  protected:
    // Adds what the kind shows to the row's description.
    virtual void describe(nlohmann::json&) const {}
    WidgetDelegate* delegate() const {
        return currentWidget_ ? currentWidget_->delegate() : nullptr;
    }
    void setNeedsDisplay() const;

  private:
    int identifier_;
    std::string kind_;
    std::string reuseIdentifier_;
    std::shared_ptr<SMWidget> currentWidget_;
    bool big_ = false;
    std::string backgroundImage_;
    std::string selectedBackgroundImage_;
};

// The "%@.png" and "%@_on.png" images of an icon name, empty for no icon.
std::string iconImage(const std::string& icon);
std::string iconImageHighlighted(const std::string& icon);
