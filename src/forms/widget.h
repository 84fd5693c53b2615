/*
 * Defines the form item record and its vocabulary: item types that choose the cell kind, data
 * types that choose how a value is entered and shown, and the delegate that receives user changes.
 * Screens build items through initWithType and fill in their fields. Cells read and change the
 * fields, then report through the delegate. The record itself only checks e-mail format and
 * required values.
 */
#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/date.h"
#include "platform/ui/view.h"

// Only pointers to these are held here.
class SMAbstractCellRender;
class SMWidget;

// Receives the user's changes to form items; normally the screen that built the form. The form
// controller gives every operation an empty default.
class WidgetDelegate {
  public:
    virtual ~WidgetDelegate() = default;
    // Each operation does nothing by default, so a delegate overrides only the ones it needs.
    virtual void widgetValueChanged(SMWidget&) {}
    virtual void widgetValueSelected(SMWidget&) {}
    virtual void widgetOptionValueChange(SMWidget&) {}
    // Picker cells pass their picker and toolbar here while they are open.
    virtual void addTempSubview(std::shared_ptr<platform::ui::View>) {}
    // Takes a transient view added by addTempSubview away again.
    virtual void removeTempSubview(const platform::ui::View*) {}
    virtual void widgetEditComplete(SMWidget&) {}
    virtual void widgetButtonClicked(SMWidget&) {}
};

// Item types: each maps to one cell kind (SMCellRenderFactory).
enum SMWidgetType : int {
    kWidgetSmallSelect = 0,
    kWidgetLargeSelect = 1,
    kWidgetSmallSwitch = 2,
    kWidgetOption = 3,
    kWidgetEditText = 4,
    kWidgetDatePicker = 5,
    kWidgetDistance = 6,
    kWidgetTimePicker = 7,
    kWidgetHeaderGraphic = 8,
    kWidgetHeightPicker = 9,
    kWidgetWeightPicker = 10,
    kWidgetCustomListPicker = 11,
    kWidgetCustomView = 12,
    kWidgetLargeSelectTwoColumns = 13,
    kWidgetSlider = 14,
};

// How a value is entered and shown.
enum SMWidgetDataType : int {
    // Text is the default for a new item.
    kDataTypeText = 0,
    // Only this data type changes isValid: it is checked against the address pattern, required or
    // not.
    kDataTypeEmail = 1,
    kDataTypePassword = 2,
    // Distance cells use 3 and 4, height cells 5 and 6, and weight cells 7 to 9.
    kDataTypeKilometres = 3,
    kDataTypeMiles = 4,
    kDataTypeCentimetres = 5,
    kDataTypeFeetInches = 6,
    kDataTypeKilograms = 7,
    kDataTypePounds = 8,
    kDataTypeStonesPounds = 9,
};

// One form item: a plain record the screen fills and the cells show and change. `context`,
// `delegate` and `cell` are not retained: the screen keeps what `context` refers to, and the
// form controller clears `delegate` before the screen goes; a cell clears `cell` when it lets the
// item go. Main thread only.
class SMWidget : public std::enable_shared_from_this<SMWidget> {
  public:
    explicit SMWidget(int widgetType) : widgetType_(widgetType) {}
    // Items must be owned by a shared_ptr for shared_from_this to work, so this factory is the way
    // to build them.
    static std::shared_ptr<SMWidget> initWithType(int widgetType) {
        return std::make_shared<SMWidget>(widgetType);
    }

    int widgetType() const { return widgetType_; }
    const std::string& icon() const { return icon_; }
    void setIcon(std::string v) { icon_ = std::move(v); }
    const std::string& mainLabel() const { return mainLabel_; }
    void setMainLabel(std::string v) { mainLabel_ = std::move(v); }
    const std::string& subLabel() const { return subLabel_; }
    void setSubLabel(std::string v) { subLabel_ = std::move(v); }
    const std::string& mainLabel_2() const { return mainLabel_2_; }
    void setMainLabel_2(std::string v) { mainLabel_2_ = std::move(v); }
    const std::string& subLabel_2() const { return subLabel_2_; }
    void setSubLabel_2(std::string v) { subLabel_2_ = std::move(v); }
    const std::string& value() const { return value_; }
    void setValue(std::string v) { value_ = std::move(v); }
    int dataType() const { return dataType_; }
    void setDataType(int v) { dataType_ = v; }
    bool canEdit() const { return canEdit_; }
    void setCanEdit(bool v) { canEdit_ = v; }
    bool canDelete() const { return canDelete_; }
    void setCanDelete(bool v) { canDelete_ = v; }
    bool canReorder() const { return canReorder_; }
    void setCanReorder(bool v) { canReorder_ = v; }
    bool canEditValue() const { return canEditValue_; }
    void setCanEditValue(bool v) { canEditValue_ = v; }
    bool isEditAddCell() const { return isEditAddCell_; }
    void setIsEditAddCell(bool v) { isEditAddCell_ = v; }
    bool on() const { return on_; }
    void setOn(bool v) { on_ = v; }
    // For the list picker this is the option index; for distance it is the value in the item's
    // unit; for height it is centimetres; for weight it is kilograms.
    double numericValue() const { return numericValue_; }
    void setNumericValue(double v) { numericValue_ = v; }
    // A duration in seconds, used by the time picker.
    double timeInterval() const { return timeInterval_; }
    void setTimeInterval(double v) { timeInterval_ = v; }
    // Empty means no date yet; the date cell then shows no text and describes nulls.
    const std::optional<platform::Date>& date() const { return date_; }
    void setDate(std::optional<platform::Date> v) { date_ = std::move(v); }
    const std::vector<std::string>& optionList() const { return optionList_; }
    void setOptionList(std::vector<std::string> v) { optionList_ = std::move(v); }
    int tag() const { return tag_; }
    void setTag(int v) { tag_ = v; }
    int sectiontag() const { return sectiontag_; }
    void setSectiontag(int v) { sectiontag_ = v; }
    bool required() const { return required_; }
    void setRequired(bool v) { required_ = v; }
    int maxLength() const { return maxLength_; }
    void setMaxLength(int v) { maxLength_ = v; }
    const std::string& placeHolder() const { return placeHolder_; }
    void setPlaceHolder(std::string v) { placeHolder_ = std::move(v); }
    const std::string& buttonTitle() const { return buttonTitle_; }
    void setButtonTitle(std::string v) { buttonTitle_ = std::move(v); }
    const std::any& context() const { return context_; }
    void setContext(std::any v) { context_ = std::move(v); }
    // A raw, non-owning pointer; null means no one receives changes.
    WidgetDelegate* delegate() const { return delegate_; }
    void setDelegate(WidgetDelegate* v) { delegate_ = v; }
    // The cell showing this item, not owned; it is cleared when the cell lets the item go.
    SMAbstractCellRender* cell() const { return cell_; }
    void setCell(SMAbstractCellRender* v) { cell_ = v; }
    // Held shared, so the view lives at least as long as the item refers to it.
    const std::shared_ptr<platform::ui::View>& customView() const { return customView_; }
    void setCustomView(std::shared_ptr<platform::ui::View> v) { customView_ = std::move(v); }
    bool disableAccessory() const { return disableAccessory_; }
    void setDisableAccessory(bool v) { disableAccessory_ = v; }
    bool isTouchEnabled() const { return isTouchEnabled_; }
    void setIsTouchEnabled(bool v) { isTouchEnabled_ = v; }
    bool isTableInEditingMode() const { return isTableInEditingMode_; }
    void setIsTableInEditingMode(bool v) { isTableInEditingMode_ = v; }
    bool isWidgetLastInSection() const { return isWidgetLastInSection_; }
    void setIsWidgetLastInSection(bool v) { isWidgetLastInSection_ = v; }

    // The reuse identifier shared by every item of this type.
    std::string cellIdentitifier() const;
    // E-mail items must hold an address; otherwise only a required item needs a non-empty value.
    bool isValid() const;

  private:
    // Fixed at construction: there is no setter, so the cell kind cannot change afterwards.
    int widgetType_;
    std::string icon_;
    std::string mainLabel_;
    std::string subLabel_;
    std::string mainLabel_2_;
    std::string subLabel_2_;
    std::string value_;
    // 0 is kDataTypeText.
    int dataType_ = 0;
    bool canEdit_ = false;
    bool canDelete_ = false;
    bool canReorder_ = false;
    bool canEditValue_ = false;
    bool isEditAddCell_ = false;
    bool on_ = false;
    // The distance cell treats 0 as "no value yet" and resets the unit.
    double numericValue_ = 0;
    double timeInterval_ = 0;
    std::optional<platform::Date> date_;
    std::vector<std::string> optionList_;
    int tag_ = 0;
    int sectiontag_ = 0;
    bool required_ = false;
    int maxLength_ = 0;
    std::string placeHolder_;
    std::string buttonTitle_;
    std::any context_;
    WidgetDelegate* delegate_ = nullptr;
    SMAbstractCellRender* cell_ = nullptr;
    std::shared_ptr<platform::ui::View> customView_;
    bool disableAccessory_ = false;
    // Touches are enabled by default, so a new small select row shows its arrow unless the
    // accessory is disabled.
    bool isTouchEnabled_ = true;
    bool isTableInEditingMode_ = false;
    bool isWidgetLastInSection_ = false;
};
