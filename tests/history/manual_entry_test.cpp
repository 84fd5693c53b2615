/*
 * Tests the manual-entry form reached from an empty history list: it must refuse blank names and
 * save a filled form correctly. The fixture puts the device in New York with the clock at 21:00 on
 * 11 March. It makes the list the root and taps the add row, which the empty list shows because it
 * starts in editing mode. entry points at the form pushed by that tap. fill writes each form row,
 * and stored lists every saved activity, deleted ones included, so a stray save cannot hide.
 */
#include <gtest/gtest.h>

#include "history/add_manual_activity_vc.h"
#include "history/history_vc.h"
#include "history/report.h"
#include "history_fixture.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"

namespace {

using history_test::HistoryTest;
using platform::ui::Application;

// New York, so that the chosen day and its UTC midnight differ in the evening.
class ManualEntryTest : public HistoryTest {
  protected:
    ManualEntryTest() : HistoryTest("America/New_York") {
        environment.clock().setNow(at("2026-03-11 21:00:00"));
        list = std::make_shared<SMHistoryVC>();
        navigation = std::make_shared<platform::ui::NavigationController>(list);
        Application::shared().setRootNavigationController(navigation);
        environment.loop().runUntilIdle();
        list->tapRow({0, 0});  // the empty list is in editing mode: the add row
        environment.loop().runUntilIdle();
        // This raw pointer into the stack stays valid while the form is on it, and it is null if
        // the tap opened some other screen.
        entry = dynamic_cast<SMAddManualActivityVC*>(&navigation->topViewController());
    }

    void fill(const std::string& name, int typeIndex, double startOfDay, double seconds,
              double distance) {
        entry->item(0, 0)->setValue(name);
        entry->item(1, SMAddManualActivityVC::kType)->setNumericValue(typeIndex);
        entry->item(1, SMAddManualActivityVC::kStartTime)->setTimeInterval(startOfDay);
        entry->item(1, SMAddManualActivityVC::kDuration)->setTimeInterval(seconds);
        entry->item(1, SMAddManualActivityVC::kDistance)->setNumericValue(distance);
    }
    std::vector<std::shared_ptr<SMActivity>> stored() {
        return SMActivityDAO().getActivitiesListWithError(nullptr, true);
    }

    std::shared_ptr<SMActivityType> running = addType("Running");
    // The true argument makes Rowing soft-deleted, so the form offers Running and Walking, and
    // type index 1 is Walking.
    std::shared_ptr<SMActivityType> gone = addType("Rowing", true);
    std::shared_ptr<SMActivityType> walking = addType("Walking");
    std::shared_ptr<SMHistoryVC> list;
    std::shared_ptr<platform::ui::NavigationController> navigation;
    SMAddManualActivityVC* entry = nullptr;
};

TEST_F(ManualEntryTest, ABlankNameIsRefusedAndNothingIsStored) {
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isEditing());
    EXPECT_EQ(entry->item(1, SMAddManualActivityVC::kType)->optionList(),
              (std::vector<std::string>{"Running", "Walking"}))
        << "soft-deleted types are not offered";
    for (const std::string name : {"", "   ", "\t \n"}) {
        fill(name, 0, 3600, 600, 2);
        entry->rightButtonPressed();
        auto alert = Application::shared().frontAlert();
        ASSERT_TRUE(alert) << "'" << name << "'";
        EXPECT_EQ(alert->message(),
                  platform::localizedString(SMAddManualActivityVC::kAlertMessageKey));
        // Dismissing the alert leaves the form open for the next name.
        alert->clickButtonAtIndex(0);
        EXPECT_TRUE(stored().empty());
        EXPECT_EQ(&navigation->topViewController(), entry) << "the screen stays open";
    }
}

TEST_F(ManualEntryTest, SavedActivityStartsAtTheEnteredWallClockInUtc) {
    setDistanceUnit(0);
    // Made again so that the distance row is in miles.
    navigation->popViewControllerAnimated();
    list->tapRow({0, 0});
    environment.loop().runUntilIdle();
    entry = dynamic_cast<SMAddManualActivityVC*>(&navigation->topViewController());
    ASSERT_NE(entry, nullptr);
    // The distance row takes its unit when the form is built, here miles.
    EXPECT_EQ(entry->item(1, SMAddManualActivityVC::kDistance)->dataType(), kDataTypeMiles);

    // 7.5 × 3600 s is 07:30 on the day shown. The distance 5.0 is in miles and is stored as 5 ×
    // 1.609344 ≈ 8.0467 km.
    fill("  Evening walk ", 1, 7.5 * 3600, 2700.75, 5.0);
    entry->rightButtonPressed();
    EXPECT_FALSE(Application::shared().frontAlert());
    ASSERT_EQ(stored().size(), 1u);
    const auto saved = stored().front();
    EXPECT_EQ(saved->label().value_or(""), "Evening walk");
    EXPECT_EQ(saved->activityType(), walking);
    EXPECT_TRUE(saved->manual());
    EXPECT_EQ(saved->state(), SMActivity::kStateComplete);
    EXPECT_DOUBLE_EQ(saved->kmDistance(), 8.0467212);
    // The duration is compared as a float, the precision it is kept in.
    EXPECT_DOUBLE_EQ(saved->duration(), static_cast<float>(2700.75));
    // 21:00 on 11 March in New York is already 12 March in UTC; the day the user saw counts.
    EXPECT_EQ(
        platform::date_format::format(*saved->startTime(), "yyyy-MM-dd HH:mm:ss", "en_US", "UTC"),
        "2026-03-11 07:30:00");
    EXPECT_EQ(&navigation->topViewController(), list.get()) << "the screen closes";

    list->viewWillAppear();
    EXPECT_EQ(list->getWidgetWithIndexPath({0, 0})->mainLabel(), "Evening walk");
    SMReport report;
    report.setReportDuraton(SMReport::kWeekly);
    // The weekly report sums in the current unit, miles, so Walking has 5.00 and Running 0.00.
    report.runReport();
    EXPECT_EQ(report.getReportSeriesJavascript(),
              "setSeries([{name: 'Running', data: [0.00]},{name: 'Walking', data: [5.00]}]);");
}

}  // namespace
