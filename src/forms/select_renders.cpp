/*
 * Each display-only cell kind copies its item's fields into the model it describes to the browser.
 * None of them edits the item; they differ only in which fields they show and in their fixed row
 * heights.
 */
#include "forms/select_renders.h"

SMSmallSelectRender::SMSmallSelectRender() : SMAbstractCellRender("smallSelect", "cellId 0") {}

void SMSmallSelectRender::describe(nlohmann::json& model) const {
    const auto& item = *currentWidget();
    model["value"] = item.value();
    model["icon"] = iconImage(item.icon());
    model["iconHighlighted"] = iconImageHighlighted(item.icon());
    const bool accessory = !item.disableAccessory() && item.isTouchEnabled();
    // An empty accessory name means no disclosure arrow. The row highlights only when the arrow
    // shows, which needs the accessory not to be disabled and touches to be enabled.
    model["accessory"] = accessory ? "arrow.png" : "";
    model["highlight"] = accessory;
}

SMLargeSelectRender::SMLargeSelectRender() : SMAbstractCellRender("largeSelect", "cellId 1") {
    styleCellBackgroundWithSizeBig(true);
}

void SMLargeSelectRender::describe(nlohmann::json& model) const {
    const auto& item = *currentWidget();
    model["subLabel"] = item.subLabel();
    model["icon"] = iconImage(item.icon());
    model["iconHighlighted"] = iconImageHighlighted(item.icon());
    // This kind always shows the arrow, whatever the item's accessory and touch flags say.
    model["accessory"] = "arrow.png";
}

SMHeaderGraphicRender::SMHeaderGraphicRender()
    : SMAbstractCellRender("headerGraphic", "cellId 8") {}

void SMHeaderGraphicRender::describe(nlohmann::json& model) const {
    // The icon name is passed as it is, not through iconImage.
    model["image"] = currentWidget()->icon();
}

SMCustomViewCellRender::SMCustomViewCellRender()
    : SMAbstractCellRender("customView", "cellId 12") {}

void SMCustomViewCellRender::describe(nlohmann::json& model) const {
    const auto& view = currentWidget()->customView();
    // An item without a custom view describes a JSON null.
    model["view"] = view ? view->toJson() : nlohmann::json();
}

SMLargeSelectTwoColumnsRender::SMLargeSelectTwoColumnsRender()
    : SMAbstractCellRender("largeSelectTwoColumns", "cellId 13") {}

void SMLargeSelectTwoColumnsRender::describe(nlohmann::json& model) const {
    const auto& item = *currentWidget();
    model["subLabel"] = item.subLabel();
    model["mainLabel_2"] = item.mainLabel_2();
    model["subLabel_2"] = item.subLabel_2();
}
