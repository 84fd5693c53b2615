/*
 * Tests the form cells: list pickers, unit and time pickers, the date picker, the text cell,
 * switches, options and sliders, row backgrounds and the help panel. Each test builds widgets with
 * the fixture's makeItem, puts them in a section with addSection, and calls show before finding
 * cells with cellForRow. Tests then act as a user would, with tapRow, direct picker calls or JSON
 * events sent through handleAction. They check the item's stored value, the cell's text, the
 * form's subviews, the strings collected in form->events and the notifications gathered by record.
 */
#include <gtest/gtest.h>

#include "data/profile_dao.h"
#include "form_fixture.h"
#include "forms/control_renders.h"
#include "forms/edit_text_render.h"
#include "forms/picker_renders.h"
#include "forms/widget_notifications.h"
#include "platform/date_format.h"
#include "platform/ui/application.h"
#include "platform/ui/image_set.h"
#include "voice/profile_preference.h"

namespace {

// Fixture for the custom list picker, whose numeric value indexes a fixed list of four options.
class ListPickerTest : public FormTest {
  protected:
    std::shared_ptr<SMWidget> makeList(const std::string& label, double value) {
        auto item = makeItem(kWidgetCustomListPicker, label);
        item->setOptionList({"first", "second", "third", "fourth"});
        item->setNumericValue(value);
        return item;
    }
    // The dynamic_cast to a reference throws std::bad_cast if the row holds another kind of cell,
    // which fails the test rather than crashing it.
    SMEditCustomListPickerRender& cell(int row) {
        return dynamic_cast<SMEditCustomListPickerRender&>(*form->cellForRow({0, row}));
    }
};

TEST_F(ListPickerTest, TheWholePartOfTheValueChoosesTheEntryAndThePreselectedRow) {
    struct Case {
        double value;
        std::string text;
        int selected;
    };
    // Traced: 2.7 gives index 2, "third"; 3.99 gives 3, "fourth"; 4 is past the list, so the text
    // is empty while the picker still preselects row 4. -0.5 gives row -1 rather than 0, so the
    // value is rounded down, not toward zero.
    for (const auto& c : std::vector<Case>{
             {2.7, "third", 2}, {0, "first", 0}, {3.99, "fourth", 3}, {4, "", 4}, {-0.5, "", -1}}) {
        // Clears the previous case's section so that row 0 holds only this case's item.
        form->cleanOutWidgetArrays();
        addSection({makeList("Sport", c.value)});
        show();
        EXPECT_EQ(cell(0).valueText(), c.text) << c.value;
        cell(0).openPicker();
        const auto column = cell(0).picker()->toJson()["columns"][0];
        EXPECT_EQ(column["selected"], c.selected) << c.value;
        EXPECT_EQ(column["titles"].size(), 4u);
        // Closes the picker so the next case does not start with one already open.
        cell(0).doneButtonPressed();
    }
}

TEST_F(ListPickerTest, OpeningAnnouncesTheItemLocksTheStatusBarAndSlidesThePickerIn) {
    addSection({makeList("Sport", 1)});
    show();
    auto selected = record(kWidgetFieldSelected);
    auto editing = record(kWidgetFieldBeginEditing);
    auto locks = record(kNotifStatusbarLock);
    // Hides the status bar first so the test can see that opening the picker shows it again.
    platform::ui::Application::shared().setStatusBarHidden(true);
    form->tapRow({0, 0});
    EXPECT_EQ(*selected, std::vector<std::string>{"Sport"});
    EXPECT_EQ(*editing, std::vector<std::string>{"Sport"});
    EXPECT_EQ(locks->size(), 1u);
    EXPECT_FALSE(platform::ui::Application::shared().isStatusBarHidden());
    EXPECT_TRUE(cell(0).isEditing());
    // The picker is at index 0 and its toolbar at index 1, both at their shown frames, and the
    // toolbar takes the item's label as its title.
    ASSERT_EQ(form->subviews().size(), 2u);
    EXPECT_EQ(form->subviews()[0]->frame(), SMPickerCellRender::kPickerShown);
    EXPECT_EQ(form->subviews()[1]->frame(), SMPickerCellRender::kToolbarShown);
    EXPECT_EQ(form->subviews()[1]->toJson()["title"], "Sport");

    form->tapRow({0, 0});  // already open: nothing new
    EXPECT_EQ(selected->size(), 1u);
    EXPECT_EQ(form->subviews().size(), 2u);
}

TEST_F(ListPickerTest, SettlingOnAnotherRowChangesTheValueOnceAndDoneClosesOnlyWhenStill) {
    auto item = makeList("Sport", 1);
    addSection({item});
    show();
    form->tapRow({0, 0});
    // Row 1 is the current value, so selecting it is no change and reports nothing.
    cell(0).pickerDidSelectRow(1, 0);
    EXPECT_TRUE(form->events.empty()) << "the same row is no change";
    // Asking for a title puts the picker in its moving state, which is the state the next Done
    // press must ignore.
    cell(0).pickerTitleRequested();
    cell(0).doneButtonPressed();
    EXPECT_TRUE(cell(0).isEditing()) << "Done while the picker moves is ignored";
    // Selecting another row stores the row number as the value, updates the text and reports
    // exactly one change.
    cell(0).pickerDidSelectRow(3, 0);
    EXPECT_EQ(item->numericValue(), 3);
    EXPECT_EQ(cell(0).valueText(), "fourth");
    EXPECT_EQ(form->events, std::vector<std::string>{"changed Sport"});
    cell(0).pickerDidSelectRow(9, 0);  // no such row
    EXPECT_EQ(item->numericValue(), 3);
    // Done now closes the picker and removes its views at once, with no slide to wait for.
    cell(0).doneButtonPressed();
    EXPECT_FALSE(cell(0).isEditing());
    EXPECT_TRUE(form->subviews().empty());
}

TEST_F(ListPickerTest, APickerSelectEventNeedsAWholeComponentAndRowThatFit) {
    auto item = makeList("Sport", 0);
    addSection({item});
    show();
    form->tapRow({0, 0});
    std::string error;
    // Each event is refused: the row is too large for the list, a string, a floating number, or
    // the component is missing. The value stays 0 until a well-formed event selects row 2.
    for (const auto& bad : std::vector<nlohmann::json>{
             {{"component", 0}, {"row", 4294967298LL}},  // would wrap round to row 2
             {{"component", 0}, {"row", "2"}},
             {{"component", 0}, {"row", 2.0}},
             {{"row", 2}}}) {
        EXPECT_FALSE(cell(0).handleEvent("pickerSelect", bad, error)) << bad.dump();
    }
    EXPECT_EQ(item->numericValue(), 0);
    EXPECT_TRUE(cell(0).handleEvent("pickerSelect", {{"component", 0}, {"row", 2}}, error));
    EXPECT_EQ(item->numericValue(), 2);
}

TEST_F(ListPickerTest, TheSpinOfOpeningSettlesAfterOneSecond) {
    addSection({makeList("Sport", 1)});
    show();
    form->tapRow({0, 0});
    cell(0).pickerTitleRequested();
    // Settling happens exactly at one second: 0.999 s is not enough, and the further 0.001 s
    // reaches it.
    environment.loop().fastForwardBy(0.999);
    EXPECT_FALSE(cell(0).isScrollingStopped());
    environment.loop().fastForwardBy(0.001);
    EXPECT_TRUE(cell(0).isScrollingStopped());
}

TEST_F(ListPickerTest, OpeningASecondPickerSlidesTheFirstAwayAndRemovesItWhenTheSlideEnds) {
    addSection({makeList("First", 0), makeList("Second", 1)});
    show();
    // Opening the second picker parks the first one at once. Its picker and toolbar stay among the
    // subviews, which makes four, until the slide has run for kSlideDuration.
    form->tapRow({0, 0});
    auto firstPicker = cell(0).picker();
    form->tapRow({0, 1});
    EXPECT_FALSE(cell(0).isEditing());
    EXPECT_TRUE(cell(1).isEditing());
    EXPECT_EQ(firstPicker->frame(), SMPickerCellRender::kPickerParked);
    EXPECT_EQ(form->subviews().size(), 4u);
    environment.loop().fastForwardBy(SMPickerCellRender::kSlideDuration - 0.01);
    EXPECT_EQ(form->subviews().size(), 4u);
    environment.loop().fastForwardBy(0.01);
    ASSERT_EQ(form->subviews().size(), 2u);
    // Once the slide ends, only the second picker and its toolbar remain, with the picker first.
    EXPECT_EQ(form->subviews()[0], cell(1).picker());
}

TEST_F(ListPickerTest, TheRightButtonClosesAnOpenPicker) {
    form->widgetTableParms().rightButtonEnabled = true;
    addSection({makeList("Sport", 1)});
    show();
    form->tapRow({0, 0});
    ASSERT_TRUE(cell(0).isEditing());
    // The right button parks the open picker and removes it after one slide. The only event is
    // "right", because nothing was changed.
    form->rightButton()->action();
    EXPECT_FALSE(cell(0).isEditing());
    EXPECT_EQ(cell(0).picker()->frame(), SMPickerCellRender::kPickerParked);
    environment.loop().fastForwardBy(SMPickerCellRender::kSlideDuration);
    EXPECT_TRUE(form->subviews().empty());
    EXPECT_EQ(form->events, std::vector<std::string>{"right"});
}

// One picker case: widget type, unit, the (component, row) selections in order, the stored value
// expected and the text expected.
struct PickerCase {
    int type;
    int dataType;
    std::vector<std::pair<int, int>> selections;  // (component, row)
    double expected;
    std::string text;
};

class PickerKindsTest : public FormTest {};

TEST_F(PickerKindsTest, SettledRowsBecomeTheValueAndItsText) {
    // Traced: distance 5 + 3 × 0.05 = 5.15 km; row 1 of the unit column switches to miles, so 42 +
    // 19 × 0.05 = 42.95 mi. Feet row 4 is 5 ft, giving 71 in stored as 71 / 0.39 cm; 11 st 3 is
    // 157 lb stored as 157 / 2.20462262 kg. Weight and height are stored in metric units, whatever
    // unit is shown.
    const std::vector<PickerCase> cases = {
        {kWidgetDistance, kDataTypeKilometres, {{0, 5}, {1, 3}}, 5.15, "5.15 km"},
        {kWidgetDistance, kDataTypeKilometres, {{0, 42}, {1, 19}, {2, 1}}, 42.95, "42.95 mi"},
        {kWidgetHeightPicker, kDataTypeCentimetres, {{0, 180}}, 180, "180 cm"},
        {kWidgetHeightPicker, kDataTypeFeetInches, {{0, 4}, {1, 11}}, 71 / 0.39, "5'11''"},
        {kWidgetWeightPicker, kDataTypeKilograms, {{0, 70}, {1, 5}}, 70.5, "70.5 kg"},
        {kWidgetWeightPicker, kDataTypePounds, {{0, 154}}, 154 / 2.20462262, "154 lbs"},
        {kWidgetWeightPicker,
         kDataTypeStonesPounds,
         {{0, 11}, {1, 3}},
         157 / 2.20462262,
         "11 st 3"},
    };
    for (const auto& c : cases) {
        form->cleanOutWidgetArrays();
        form->events.clear();
        auto item = makeItem(c.type, "Value");
        item->setDataType(c.dataType);
        // The event count check further down needs each selection to change the value, so the case
        // starts from a value that no selection gives.
        item->setNumericValue(c.type == kWidgetDistance ? 1 : 0.1);
        addSection({item});
        show();
        auto& cell = dynamic_cast<SMPickerCellRender&>(*form->cellForRow({0, 0}));
        form->tapRow({0, 0});
        for (const auto& [component, row] : c.selections) cell.pickerDidSelectRow(row, component);
        EXPECT_NEAR(item->numericValue(), c.expected, 1e-9) << c.text;
        EXPECT_EQ(cell.valueText(), c.text);
        EXPECT_EQ(form->events.size(), c.selections.size()) << c.text;
        cell.doneButtonPressed();
    }
}

TEST_F(PickerKindsTest, TheTimePickerBuildsSecondsAndShowsTheDurationText) {
    auto item = makeItem(kWidgetTimePicker, "Time");
    item->setTimeInterval(59);
    addSection({item});
    show();
    auto& cell = dynamic_cast<SMPickerCellRender&>(*form->cellForRow({0, 0}));
    // 59 s shows as minutes and seconds only, and the seconds column opens on row 59.
    EXPECT_EQ(cell.valueText(), "00:59");
    form->tapRow({0, 0});
    EXPECT_EQ(cell.picker()->toJson()["columns"][2]["selected"], 59);
    EXPECT_EQ(cell.picker()->toJson()["columns"][0]["label"], "Hrs");
    cell.pickerDidSelectRow(1, 0);
    cell.pickerDidSelectRow(2, 1);
    cell.pickerDidSelectRow(3, 2);
    // Traced: 1 h, 2 min and 3 s give 3600 + 120 + 3 = 3723 s, and with hours present the text
    // shows all three fields.
    EXPECT_EQ(item->timeInterval(), 3723);
    EXPECT_EQ(cell.valueText(), "01:02:03");
}

class DistancePickerTest : public FormTest {
  protected:
    // Creates and saves a profile so the distance_unit preference can be set in the test.
    void SetUp() override {
        SMProfileDAO profiles;
        profiles.createProfileWithError();
        ASSERT_TRUE(profiles.saveUpdates());
    }
};

TEST_F(DistancePickerTest, AnEmptyDistanceStartsInTheUsersUnitAndASetOneKeepsItsOwn) {
    struct Case {
        const char* preference;  // the profile's "distance_unit"
        int dataType;
        const char* text;
        int unitRow;
    };
    // The preference "1" gives kilometres and "0" gives miles. Row 0 of the unit column is
    // kilometres and row 1 is miles.
    for (const auto& c :
         {Case{"1", kDataTypeKilometres, "0.00 km", 0}, Case{"0", kDataTypeMiles, "0.00 mi", 1}}) {
        ASSERT_TRUE(voice::setCurrentProfilePreference("distance_unit", c.preference));
        const int otherUnit = c.dataType == kDataTypeMiles ? kDataTypeKilometres : kDataTypeMiles;
        form->cleanOutWidgetArrays();
        auto empty = makeItem(kWidgetDistance, "Goal");
        empty->setDataType(otherUnit);
        auto set = makeItem(kWidgetDistance, "Done");
        set->setDataType(otherUnit);
        set->setNumericValue(10);
        addSection({empty, set});
        show();
        // The item with no value takes the user's unit, replacing its own. The item set to 10
        // keeps the unit it was given.
        EXPECT_EQ(empty->dataType(), c.dataType) << c.preference;
        EXPECT_EQ(set->dataType(), otherUnit) << c.preference;
        auto& cell = dynamic_cast<SMPickerCellRender&>(*form->cellForRow({0, 0}));
        EXPECT_EQ(cell.valueText(), c.text);
        form->tapRow({0, 0});
        EXPECT_EQ(cell.picker()->toJson()["columns"][2]["selected"], c.unitRow) << c.preference;
        cell.doneButtonPressed();
    }
}

// The picker works in the device's time zone, set here so the machine's own zone does not matter.
class DatePickerTest : public FormTest {
  protected:
    // Every date test starts in UTC; tests that need another zone set it themselves.
    void SetUp() override { platform::date_format::setDeviceTimeZone("UTC"); }
    void TearDown() override { platform::date_format::setDeviceTimeZone(""); }

    SMEditDatePickerRender& showDate(std::optional<platform::Date> date) {
        item->setDate(date);
        addSection({item});
        show();
        return dynamic_cast<SMEditDatePickerRender&>(*form->cellForRow({0, 0}));
    }
    // Sends a pickerDate event for the cell, carrying either "date" in seconds since 1970 or "day"
    // as text, and returns whether the form accepted it.
    bool pick(const SMEditDatePickerRender& cell, const char* field, const nlohmann::json& value,
              std::string& error) {
        return form->handleAction(
            {{"op", "cell"}, {"cell", cell.identifier()}, {"event", "pickerDate"}, {field, value}},
            error);
    }

    // The item's date in seconds since 1970, none without one.
    std::optional<double> storedSeconds() const {
        const auto date = item->date();
        return date ? std::optional(date->timeIntervalSince1970()) : std::nullopt;
    }

    // Built when the fixture is constructed, so that showDate and storedSeconds both work on the
    // same item.
    std::shared_ptr<SMWidget> item = makeItem(kWidgetDatePicker, "Day");
};

TEST_F(DatePickerTest, TheDatePickerStoresTheChosenDate) {
    auto& cell = showDate(platform::Date(0));
    EXPECT_EQ(cell.valueText(), "January 01 1970");
    std::string error;
    // In UTC, 1,700,000,000 s falls on November 14 2023, and the change is reported once.
    EXPECT_TRUE(pick(cell, "date", 1'700'000'000.0, error)) << error;
    EXPECT_EQ(cell.valueText(), "November 14 2023");
    EXPECT_EQ(form->events, std::vector<std::string>{"changed Day"});
    EXPECT_FALSE(pick(cell, "date", "soon", error));
}

TEST_F(DatePickerTest, AnEveningWestOfGreenwichShowsAndKeepsItsOwnDay) {
    platform::date_format::setDeviceTimeZone("America/New_York");  // UTC-5 in January
    const platform::Date eightPm(1'705'366'800);                   // 2024-01-16 01:00 UTC
    auto& cell = showDate(eightPm);
    // 01:00 UTC on the 16th is 20:00 on the 15th in New York, so both the text and the picker's
    // day follow the local day.
    EXPECT_EQ(cell.valueText(), "January 15 2024");
    form->tapRow({0, 0});
    EXPECT_EQ(cell.picker()->toJson()["day"], "2024-01-15");
    EXPECT_EQ(cell.picker()->toJson()["date"], 1'705'366'800.0);

    std::string error;
    ASSERT_TRUE(pick(cell, "day", "2024-01-20", error)) << error;
    // Traced: picking a day five days later keeps the clock time, so 1,705,366,800 + 5 × 86,400 =
    // 1,705,798,800.
    EXPECT_EQ(storedSeconds(), 1'705'798'800);  // 2024-01-20 8 pm, UTC-5
    EXPECT_EQ(cell.picker()->toJson()["day"], "2024-01-20");
    EXPECT_EQ(cell.valueText(), "January 20 2024");
    EXPECT_EQ(form->events, std::vector<std::string>{"changed Day"});

    ASSERT_TRUE(pick(cell, "day", "2024-01-20", error)) << error;
    EXPECT_EQ(form->events.size(), 1u) << "the same day again changes nothing";
}

TEST_F(DatePickerTest, PickingADayAcrossADaylightSavingChangeKeepsTheClockTime) {
    platform::date_format::setDeviceTimeZone("America/New_York");
    struct Case {
        double from;  // 8 pm the evening before the change
        const char* day;
        double to;  // 8 pm on the day of the change
    };
    // Traced: 1,710,115,200 − 1,710,032,400 = 82,800 s, which is 23 hours. 1,730,682,000 −
    // 1,730,592,000 = 90,000 s, which is 25 hours. In both cases the local clock stays at 20:00.
    const Case cases[] = {
        {1'710'032'400, "2024-03-10", 1'710'115'200},  // clocks go forward: 23 hours later
        {1'730'592'000, "2024-11-03", 1'730'682'000},  // clocks go back: 25 hours later
    };
    auto& cell = showDate(platform::Date(cases[0].from));
    for (const auto& c : cases) {
        // Resets the stored date to 8 pm the evening before, so each case starts from its own
        // base.
        cell.dateSelected(platform::Date(c.from));
        std::string error;
        ASSERT_TRUE(pick(cell, "day", c.day, error)) << error;
        EXPECT_EQ(storedSeconds(), c.to) << c.day;
        EXPECT_EQ(platform::date_format::format(*item->date(), "HH:mm"), "20:00") << c.day;
    }
}

TEST_F(DatePickerTest, WithoutADatePickingADayTakesTheTimeOfDayOfNow) {
    platform::date_format::setDeviceTimeZone("America/New_York");
    environment.clock().setNow(platform::Date(1'705'366'800));  // 2024-01-15 8 pm, UTC-5
    auto& cell = showDate(std::nullopt);
    EXPECT_EQ(cell.valueText(), "");
    form->tapRow({0, 0});
    // With no date stored, the picker has no day to offer.
    EXPECT_TRUE(cell.picker()->toJson()["day"].is_null());
    std::string error;
    ASSERT_TRUE(pick(cell, "day", "2024-01-20", error)) << error;
    // The picked day takes now's local time, 8 pm, so the result equals the one in the test with a
    // stored date.
    EXPECT_EQ(storedSeconds(), 1'705'798'800);
}

TEST_F(DatePickerTest, AMalformedDayIsRefusedAndChangesNothing) {
    auto& cell = showDate(platform::Date(1'705'366'800));
    // Refused in turn: unpadded fields, impossible days such as February 30 and February 29 in
    // 2023, months 13 and 00, no dashes, a time part, a leading space, empty, year 0000, a number
    // and null.
    const nlohmann::json days[] = {"2024-1-20",  "2024-02-30", "2023-02-29",       "2024-13-01",
                                   "2024-00-10", "20240120",   "2024-01-20T00:00", " 2024-01-20",
                                   "",           "0000-01-01", 20240120,           nullptr};
    for (const auto& day : days) {
        std::string error;
        EXPECT_FALSE(pick(cell, "day", day, error)) << day;
        // Each refusal names the expected YYYY-MM-DD form in its error, and the stored date and
        // events are left untouched.
        EXPECT_NE(error.find("YYYY-MM-DD"), std::string::npos) << day << ": " << error;
    }
    EXPECT_EQ(storedSeconds(), 1'705'366'800);
    EXPECT_TRUE(form->events.empty());
}

TEST_F(FormTest, EveryRowBackgroundIsInTheImageSet) {
    addSection({makeItem(kWidgetSmallSelect, "a"), makeItem(kWidgetSmallSelect, "b")});
    addSection({makeItem(kWidgetLargeSelect, "c"), makeItem(kWidgetLargeSelect, "d")});
    show();
    // Checks both rows of both sections, since each cell's view model names its own background and
    // selected background.
    for (int section = 0; section < 2; ++section) {
        for (int row = 0; row < 2; ++row) {
            const auto model = form->cellForRow({section, row})->viewModel();
            for (const char* field : {"background", "selectedBackground"}) {
                const std::string name = model[field];
                EXPECT_TRUE(platform::ui::imageFile(name).has_value()) << "no image " << name;
            }
        }
    }
}

class TextCellTest : public FormTest {
  protected:
    std::shared_ptr<SMWidget> item = makeItem(kWidgetEditText, "Name");
    SMEditTextRender& cell() { return dynamic_cast<SMEditTextRender&>(*form->cellForRow({0, 0})); }
    // Each text test starts with an editable item holding "Run", already shown in row 0.
    void SetUp() override {
        item->setCanEditValue(true);
        item->setValue("Run");
        addSection({item});
        show();
    }
};

TEST_F(TextCellTest, TheFieldIsEditableOnlyInEditingModeWithPermission) {
    // Editing needs both the form's editing mode and the item's permission; the form is not yet in
    // editing mode.
    EXPECT_FALSE(cell().beginEditing());
    form->setEditing(true);
    EXPECT_TRUE(cell().beginEditing());
    cell().endEditing();
    item->setCanEditValue(false);
    EXPECT_FALSE(cell().beginEditing());
}

TEST_F(TextCellTest, EndingAnEditStoresTheTextWithoutPercentSignsAndReportsOnlyChanges) {
    struct Case {
        std::string typed;
        std::string stored;
        bool reported;
    };
    // Cases run in order, so each is compared with the value left by the case before. "%%" becomes
    // "", which differs from "100 Run" and is reported. The next "" equals what is stored, so
    // nothing is reported.
    for (const auto& c : std::vector<Case>{{"100% Run", "100 Run", true},
                                           {"%%", "", true},
                                           {"", "", false},
                                           {"Row", "Row", true}}) {
        form->events.clear();
        form->setEditing(true);
        std::string error;
        ASSERT_TRUE(form->handleAction(
            {{"op", "cell"}, {"cell", cell().identifier()}, {"event", "text"}, {"text", c.typed}},
            error))
            << error;
        EXPECT_EQ(item->value(), c.stored) << c.typed;
        EXPECT_EQ(form->events.size(), c.reported ? 1u : 0u) << c.typed;
    }
}

TEST_F(TextCellTest, TypingStopsAtTwoHundredCharactersButASelectionMayStillBeReplaced) {
    form->setEditing(true);
    item->setValue(std::string(199, 'a'));
    ASSERT_TRUE(cell().beginEditing());
    // 199 'a' plus é makes 200 characters, since é counts once though it takes two bytes.
    EXPECT_TRUE(cell().shouldChangeCharacters(199, 0, "\xC3\xA9"));  // one character, two bytes
    EXPECT_FALSE(cell().shouldChangeCharacters(200, 0, "b"));
    // Replacing three characters with three keeps the length at 200, so this is allowed at the
    // limit.
    EXPECT_TRUE(cell().shouldChangeCharacters(0, 3, "xyz"));
    EXPECT_FALSE(cell().shouldChangeCharacters(250, 0, "c"));
    cell().endEditing();
    // The replacement of the first three characters and the é at the end are both kept: 3 + 196 +
    // 1 = 200 characters.
    EXPECT_EQ(item->value(), "xyz" + std::string(196, 'a') + "\xC3\xA9");

    std::string error;
    form->handleAction({{"op", "cell"},
                        {"cell", cell().identifier()},
                        {"event", "text"},
                        {"text", std::string(300, 'z')}},
                       error);
    // Text from an event is cut to the same limit of 200 characters.
    EXPECT_EQ(item->value(), std::string(200, 'z'));
}

TEST_F(FormTest, SwitchOptionAndSliderChangeTheirItemAndReport) {
    auto toggle = makeItem(kWidgetSmallSwitch, "Switch");
    auto option = makeItem(kWidgetOption, "Option");
    auto slider = makeItem(kWidgetSlider, "Slider");
    auto deaf = makeItem(kWidgetOption, "Deaf");
    deaf->setIsTouchEnabled(false);
    addSection({toggle, option, slider, deaf});
    show();
    auto selected = record(kWidgetFieldSelected);
    std::string error;
    const auto event = [&](int row, const std::string& name,
                           nlohmann::json extra = nlohmann::json::object()) {
        // Adds the routing fields to the extra payload, so one lambda sends every kind of event to
        // a chosen row.
        extra.update(
            {{"op", "cell"}, {"cell", form->cellForRow({0, row})->identifier()}, {"event", name}});
        return form->handleAction(extra, error);
    };
    EXPECT_TRUE(event(0, "switch"));
    EXPECT_TRUE(toggle->on());
    form->tapRow({0, 1});
    EXPECT_TRUE(option->on());
    EXPECT_TRUE(event(2, "slider", {{"value", 0.25}}));
    EXPECT_EQ(slider->numericValue(), 0.25);
    EXPECT_FALSE(event(2, "slider", {{"value", "much"}}));
    form->tapRow({0, 3});
    // The option with touch disabled ignores the tap.
    EXPECT_FALSE(deaf->on());
    EXPECT_FALSE(event(1, "switch")) << "an option has no switch";
    // An option reports "option" rather than "changed", and the refused events report nothing.
    EXPECT_EQ(form->events,
              (std::vector<std::string>{"changed Switch", "option Option", "changed Slider"}));
    // Only the switch event and the option tap announce a selection; the slider does not.
    EXPECT_EQ(*selected, (std::vector<std::string>{"Switch", "Option"}));
}

TEST_F(FormTest, TheHelpPanelShowsUntilClosedOnce) {
    auto& parms = form->widgetTableParms();
    parms.helpEnabled = true;
    parms.helpKey = "help.types.seen";
    parms.helpTitle = "Types";
    parms.helpText = "Swipe to delete.";
    show();
    ASSERT_NE(form->signpost(), nullptr);
    EXPECT_FALSE(form->signpost()->hidden());
    EXPECT_EQ(form->signpost()->frame(), SMHelpSignPost::kShownFrame);
    // The title is shown in capitals.
    EXPECT_EQ(form->signpost()->toJson()["title"], "TYPES");
    std::string error;
    EXPECT_TRUE(form->handleAction({{"op", "helpClose"}}, error));
    EXPECT_TRUE(form->signpost()->hidden());

    // Reloads the stored defaults and builds a new form with the same help key, which shows that
    // closing the panel is remembered across forms.
    environment.reloadDefaults();
    auto again = std::make_shared<RecordingForm>();
    again->widgetTableParms() = parms;
    again->loadViewIfNeeded();
    ASSERT_NE(again->signpost(), nullptr);
    EXPECT_TRUE(again->signpost()->hidden());
}

}  // namespace
