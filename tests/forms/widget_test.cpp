/*
 * Checks a widget's defaults after construction, the validity rules for required and email text,
 * and the cell that SMCellRenderFactory builds for each widget type. The factory test walks every
 * type from 0 to 14 and checks that types outside that range get no cell.
 */
#include <gtest/gtest.h>

#include "forms/cell_render_factory.h"
#include "forms/widget.h"
#include "platform/test_environment.h"

namespace {

TEST(SMWidgetTest, ConstructionClearsEverythingButTouchAndKeepsTheType) {
    auto item = SMWidget::initWithType(kWidgetEditText);
    EXPECT_EQ(item->widgetType(), kWidgetEditText);
    // Touch is the one flag that starts out enabled.
    EXPECT_TRUE(item->isTouchEnabled());
    EXPECT_FALSE(item->disableAccessory());
    EXPECT_FALSE(item->required());
    EXPECT_EQ(item->value(), "");
    EXPECT_EQ(item->numericValue(), 0);
    EXPECT_FALSE(item->date().has_value());
    EXPECT_EQ(item->customView(), nullptr);
    EXPECT_EQ(item->delegate(), nullptr);
    // The identifier carries the type number: kWidgetEditText is type 4, the editText row of the
    // factory table.
    EXPECT_EQ(item->cellIdentitifier(), "cellId 4");
}

TEST(SMWidgetTest, ValidityOfRequiredAndOptionalText) {
    struct Case {
        bool required;
        std::string value;
        bool valid;
    };
    for (const auto& c : std::vector<Case>{
             {true, "", false}, {true, "Rowing", true}, {false, "", true}, {false, "%x", true}}) {
        auto item = SMWidget::initWithType(kWidgetEditText);
        item->setRequired(c.required);
        item->setValue(c.value);
        EXPECT_EQ(item->isValid(), c.valid)
            << "required=" << c.required << " value='" << c.value << "'";
    }
}

TEST(SMWidgetTest, EmailValidity) {
    struct Case {
        std::string value;
        bool valid;
    };
    // The cases bound the top-level part: two and three letters pass, while one and seven letters
    // fail. A doubled dot, a semicolon, an empty text and an empty name before the at sign are all
    // rejected.
    const std::vector<Case> cases = {
        {"first.last@example.de", true},
        {"runner@mail.example.com", true},
        {"a+b&c@host-name.org", true},
        {"name@example", false},          // no dot after the at sign
        {"name@example.c", false},        // one-letter top-level part
        {"name@example.abcdefg", false},  // seven-letter top-level part
        {"a..b@example.com", false},
        {"a;b@example.com", false},
        {"", false},
        {"@example.com", false},
    };
    for (const auto& c : cases) {
        auto item = SMWidget::initWithType(kWidgetEditText);
        item->setDataType(kDataTypeEmail);
        item->setValue(c.value);
        EXPECT_EQ(item->isValid(), c.valid) << c.value;
    }
}

TEST(SMCellRenderFactoryTest, EveryTypeGetsItsCellKindAndHeight) {
    platform::TestEnvironment environment;
    struct Case {
        int type;
        std::string kind;
        double height;
    };
    // Large select rows are 65 tall and header graphic rows 44; every other type is 55.
    const std::vector<Case> cases = {
        {0, "smallSelect", 55},    {1, "largeSelect", 65},
        {2, "switch", 55},         {3, "option", 55},
        {4, "editText", 55},       {5, "datePicker", 55},
        {6, "distancePicker", 55}, {7, "timePicker", 55},
        {8, "headerGraphic", 44},  {9, "heightPicker", 55},
        {10, "weightPicker", 55},  {11, "listPicker", 55},
        {12, "customView", 55},    {13, "largeSelectTwoColumns", 55},
        {14, "slider", 55},
    };
    for (const auto& c : cases) {
        SMWidget item(c.type);
        auto cell = SMCellRenderFactory::getCellRender(item);
        ASSERT_NE(cell, nullptr) << c.type;
        EXPECT_EQ(cell->kind(), c.kind) << c.type;
        EXPECT_EQ(cell->getHeight(), c.height) << c.type;
        // A cell's reuse identifier equals its widget's cellIdentitifier.
        EXPECT_EQ(cell->reuseIdentifier(), item.cellIdentitifier()) << c.type;
    }
    // Types below 0 or above 14 get no cell.
    for (int type : {-1, 15, 99})
        EXPECT_EQ(SMCellRenderFactory::getCellRender(SMWidget(type)), nullptr) << type;
}

}  // namespace
