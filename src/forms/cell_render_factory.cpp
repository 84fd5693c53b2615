/*
 * Creates a new cell object for a widget by switching on the widget's type. Every call makes a
 * fresh instance that the caller owns through the returned shared pointer. Each kind's constructor
 * sets its own kind name and reuse identifier; the switch, for example, uses "cellId 2" and the
 * slider "cellId 14".
 */
#include "forms/cell_render_factory.h"

#include "forms/control_renders.h"
#include "forms/edit_text_render.h"
#include "forms/picker_renders.h"
#include "forms/select_renders.h"

// The cell is chosen only from widgetType; nothing else about the widget is read here.
std::shared_ptr<SMAbstractCellRender> SMCellRenderFactory::getCellRender(const SMWidget& widget) {
    switch (widget.widgetType()) {
        case kWidgetSmallSelect:
            return std::make_shared<SMSmallSelectRender>();
        case kWidgetLargeSelect:
            return std::make_shared<SMLargeSelectRender>();
        case kWidgetSmallSwitch:
            return std::make_shared<SMSmallSwitchRender>();
        case kWidgetOption:
            return std::make_shared<SMOptionRender>();
        case kWidgetEditText:
            return std::make_shared<SMEditTextRender>();
        case kWidgetDatePicker:
            return std::make_shared<SMEditDatePickerRender>();
        case kWidgetDistance:
            return std::make_shared<SMEditDistanceRender>();
        case kWidgetTimePicker:
            return std::make_shared<SMEditTimePickerRender>();
        case kWidgetHeaderGraphic:
            return std::make_shared<SMHeaderGraphicRender>();
        case kWidgetHeightPicker:
            return std::make_shared<SMEditHeightPickerRender>();
        case kWidgetWeightPicker:
            return std::make_shared<SMEditWeightPickerRender>();
        case kWidgetCustomListPicker:
            return std::make_shared<SMEditCustomListPickerRender>();
        case kWidgetCustomView:
            return std::make_shared<SMCustomViewCellRender>();
        case kWidgetLargeSelectTwoColumns:
            return std::make_shared<SMLargeSelectTwoColumnsRender>();
        case kWidgetSlider:
            return std::make_shared<SMSliderRender>();
        // Any type without a case gives nullptr, so callers must check the result before filling
        // or showing the cell.
        default:
            return nullptr;
    }
}
