/*
 * Drives the history list, activity details and splits screens through a real navigation stack,
 * checking what each row shows and where each tap leads. The fixture's show builds a new stack
 * with the given screen at the bottom, makes it the application's root and runs the event loop
 * until idle. push adds a screen on top in the same way, and assertions then read the shown
 * widgets by section and row. Activities, splits and types come from the HistoryTest fixture. Unit
 * preferences and user-default flags are set before a screen is built, since the list reads the
 * distance unit when it is made.
 */
#include <gtest/gtest.h>

#include "data/work_out_dao.h"
#include "history/activity_details_view.h"
#include "history/add_manual_activity_vc.h"
#include "history/history_vc.h"
#include "history/view_splits_vc.h"
#include "history_fixture.h"
#include "maps/map_kit_vc.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"

namespace {

using history_test::Figures;
using history_test::HistoryTest;
using platform::ui::Application;
using platform::ui::NavigationController;

class HistoryScreensTest : public HistoryTest {
  protected:
    // A stack with `root` at the bottom, as the launch screen would hold it.
    void show(std::shared_ptr<platform::ui::ViewController> root) {
        navigation = std::make_shared<NavigationController>(std::move(root));
        Application::shared().setRootNavigationController(navigation);
        // Running the loop until idle lets work queued by the stack finish before any assertion
        // reads the screen.
        environment.loop().runUntilIdle();
    }
    void push(std::shared_ptr<platform::ui::ViewController> screen) {
        navigation->pushViewController(std::move(screen));
        environment.loop().runUntilIdle();
    }
    template <typename T>
    T* top() {
        // A pointer cast gives null when the top screen is not a T, which the ASSERT_NE checks
        // rely on.
        return dynamic_cast<T*>(&navigation->topViewController());
    }
    // Main labels of a section's rows as shown.
    static std::vector<std::string> rows(SMWidgetRenderVC& screen, int section) {
        std::vector<std::string> labels;
        // The loop runs to the screen's own row count, so a section the screen leaves empty gives
        // an empty vector.
        for (int row = 0; row < screen.numberOfRowsInSection(section); ++row)
            labels.push_back(screen.getWidgetWithIndexPath({section, row})->mainLabel());
        return labels;
    }
    // The details screen keeps its launch flags in these user defaults, so tests read them here.
    bool flag(const char* key) { return environment.environment().defaults->boolForKey(key); }

    std::shared_ptr<NavigationController> navigation;
    // This member initializer runs after the HistoryTest base is built, so every test starts with
    // a Running type.
    std::shared_ptr<SMActivityType> running = addType("Running");
};

TEST_F(HistoryScreensTest, AnEmptyHistoryStartsInEditingModeOnlyTheFirstTime) {
    auto list = std::make_shared<SMHistoryVC>();
    show(list);
    // With no activities, a fresh list opens in editing mode and offers only the add row.
    EXPECT_TRUE(list->isEditing());
    EXPECT_TRUE(list->mEditEnabled());
    EXPECT_EQ(rows(*list, 0),
              std::vector<std::string>{platform::localizedString(SMHistoryVC::kAddManualKey)});
    EXPECT_EQ(list->rightButton()->title,
              platform::localizedString(SMHistoryVC::kDoneButtonLabelKey));

    // Leaving editing hides the add row, so the section becomes empty and the button reads Edit
    // again.
    list->rightButtonPressed();
    EXPECT_FALSE(list->isEditing());
    EXPECT_EQ(list->rightButton()->title,
              platform::localizedString(SMHistoryVC::kEditButtonLabelKey));
    EXPECT_TRUE(rows(*list, 0).empty()) << "the add row shows only while editing";
}

TEST_F(HistoryScreensTest, RowsShowTypeDistanceAndDurationAndDeletingKeepsTheActivity) {
    auto older =
        addActivity(running, platform::Date(1'750'000'000), {.km = 5.2, .seconds = 1872}, "Lake");
    // This start is 90000 s after older's, and the list is expected newest first, so Hills leads.
    auto newer =
        addActivity(running, platform::Date(1'750'090'000), {.km = 10, .seconds = 3725.6}, "Hills");
    auto list = std::make_shared<SMHistoryVC>();
    show(list);
    EXPECT_FALSE(list->isEditing());
    EXPECT_EQ(rows(*list, 0), (std::vector<std::string>{"Hills", "Lake"}));
    // 3725.6 s is 1 h 2 min 5.6 s, and the fraction is dropped rather than rounded, giving
    // 01:02:05.
    EXPECT_EQ(list->getWidgetWithIndexPath({0, 0})->subLabel(), "Running: 10.00km 01:02:05");
    // 1872 s is 31 min 12 s, and the unit is still km here.
    EXPECT_EQ(list->getWidgetWithIndexPath({0, 1})->subLabel(), "Running: 5.20km 00:31:12");

    // The unit is the one read when the list was made.
    setDistanceUnit(0);
    // Reappearing does not read the unit again, so the km figure stays.
    list->viewWillAppear();
    EXPECT_EQ(list->getWidgetWithIndexPath({0, 1})->subLabel(), "Running: 5.20km 00:31:12");
    auto inMiles = std::make_shared<SMHistoryVC>();
    show(inMiles);
    // 5.2 km / 1.609344 = 3.231 mi, shown as 3.23.
    EXPECT_EQ(inMiles->getWidgetWithIndexPath({0, 1})->subLabel(), "Running: 3.23mi 00:31:12");

    inMiles->rightButtonPressed();
    // After the first delete, the remaining row moves up to index 0, so the same path removes both
    // activities.
    ASSERT_TRUE(inMiles->commitDelete({0, 0}));
    ASSERT_TRUE(inMiles->commitDelete({0, 0}));
    EXPECT_TRUE(newer->deleted());
    EXPECT_TRUE(older->deleted());
    // Deletion is soft: with true both activities still come back, and with false none do.
    EXPECT_EQ(SMActivityDAO().getActivitiesListWithError(nullptr, true).size(), 2u)
        << "still stored";
    EXPECT_TRUE(SMActivityDAO().getActivitiesListWithError(nullptr, false).empty());
    inMiles->rightButtonPressed();
    inMiles->viewWillAppear();
    EXPECT_FALSE(inMiles->isEditing()) << "an emptied list does not go back to editing by itself";
}

TEST_F(HistoryScreensTest, RowsLeadToTheDetailsAndToTheManualEntry) {
    auto run = addActivity(running, platform::Date(1'750'000'000), {.km = 5}, "Lake");
    auto list = std::make_shared<SMHistoryVC>();
    show(list);
    // Tapping an activity row pushes its details, set up as opened from the list.
    list->tapRow({0, 0});
    environment.loop().runUntilIdle();
    auto* details = top<SMActivityDetailsView>();
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->selectedActivity(), run);
    // The tap sets this flag, and that flag gives the list path: no Home button, with the back
    // button kept.
    EXPECT_TRUE(flag(SMActivityDetailsView::kComeFromHomeScreenKey));
    EXPECT_FALSE(details->rightButton()) << "no Home button when opened from the list";
    EXPECT_FALSE(details->hidesBackButton()) << "back to the list";
    EXPECT_FALSE(flag(SMActivityDetailsView::kAlreadyLaunchActivityDetailKey));
    EXPECT_TRUE(flag(SMActivityDetailsView::kDataLoadedKey));

    navigation->popViewControllerAnimated();
    list->rightButtonPressed();
    // In editing mode the add row follows the activities, so with one activity it sits at row 1.
    list->tapRow({0, 1});
    environment.loop().runUntilIdle();
    EXPECT_NE(top<SMAddManualActivityVC>(), nullptr);
}

TEST_F(HistoryScreensTest, DetailsRightAfterARecordingOfferAWayHome) {
    auto run = addActivity(running, platform::Date(1'750'000'000), {.km = 5}, "Lake");
    show(std::make_shared<SMHistoryVC>());
    auto details = std::make_shared<SMActivityDetailsView>(run);
    // Built directly rather than from a tap, the details screen has set both flags by the end of
    // its constructor, before it is shown.
    EXPECT_TRUE(flag(SMActivityDetailsView::kAlreadyLaunchActivityDetailKey));
    EXPECT_TRUE(flag(SMActivityDetailsView::kNeedToGoInHomeScreenKey));
    push(details);
    ASSERT_TRUE(details->rightButton());
    EXPECT_EQ(details->rightButton()->title, "Home");
    EXPECT_FALSE(flag(SMActivityDetailsView::kAlreadyLaunchActivityDetailKey))
        << "removed once the screen has been shown";
    // The Home action pops back to the root, which leaves only the history list.
    details->rightButton()->action();
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

// The summary rows as "left label=value | right label=value".
std::vector<std::string> summary(SMActivityDetailsView& details) {
    std::vector<std::string> shown;
    // Every row of section 1 is read, so the expected lists fix both the count and the order of
    // summary rows.
    for (int row = 0; row < details.numberOfRowsInSection(1); ++row) {
        const auto item = details.getWidgetWithIndexPath({1, row});
        shown.push_back(item->subLabel() + " | " + item->subLabel_2());
    }
    return shown;
}

TEST_F(HistoryScreensTest, SummaryFiguresOfRecordedActivities) {
    struct Case {
        std::string name;
        int distanceUnit;
        int altitudeUnit;
        Figures figures;
        std::vector<std::string> expected;
    };
    platform::date_format::setDeviceTimeZone("Europe/Berlin");
    const auto start = at("2026-03-10 07:05:00");
    // Case 1: 1500 s / 5 km = 300 s = 05:00 min/km, 5 km / (1500/3600 h) = 12.00 kmph, and the end
    // is 07:05 + 25 min = 07:30. Durations under an hour show as MM:SS. Case 2: 10 km = 6.21 mi,
    // 3600 s / 6.2137 mi ≈ 579 s = 09:39 min/mi, and 10 m = 32.81 ft. Case 3: steps take the
    // climb's place. Case 4: zero distance and time give a 00:00 pace and a 0.00 speed.
    const std::vector<Case> cases = {
        {"5 km in 25 minutes",
         1,
         0,
         {.km = 5, .seconds = 1500, .burned = 350.25, .climbed = 12.5},
         {"5.00 km | 25:00", "07:05:00 AM | 07:30:00 AM", "05:00 min/km | 350.2 cal",
          "12.50 m | No Workout", "12.00 kmph | March 10, 2026"}},
        {"in miles and feet",
         0,
         1,
         {.km = 10, .seconds = 3600, .climbed = 10},
         {"6.21 mi | 01:00:00", "07:05:00 AM | 08:05:00 AM", "09:39 min/mi | 0.0 cal",
          "32.81 ft | No Workout", "6.21 mph | March 10, 2026"}},
        {"steps instead of climb",
         1,
         0,
         {.km = 2, .seconds = 1200, .steps = 2400, .climbed = 30},
         {"2.00 km | 20:00", "07:05:00 AM | 07:25:00 AM", "10:00 min/km | 0.0 cal",
          "2400 | No Workout", "6.00 kmph | March 10, 2026"}},
        {"no time at all",
         1,
         0,
         {.km = 0, .seconds = 0},
         {"0.00 km | 00:00", "07:05:00 AM | 07:05:00 AM", "00:00 min/km | 0.0 cal",
          "0.00 m | No Workout", "0.00 kmph | March 10, 2026"}},
    };
    for (const auto& c : cases) {
        setDistanceUnit(c.distanceUnit);
        // The altitude unit is stored as a string preference: 0 shows metres and 1 shows feet.
        setPreference(SMUnit::kHeightUnitPreference, std::to_string(c.altitudeUnit));
        auto run = addActivity(running, start, c.figures);
        // A new list resets the stack on each round, so every details screen sits directly on a
        // list.
        show(std::make_shared<SMHistoryVC>());
        // The flag is set as a tap from the list would set it, so the details take the list path
        // with no Home button.
        environment.environment().defaults->setBool(SMActivityDetailsView::kComeFromHomeScreenKey,
                                                    true);
        auto details = std::make_shared<SMActivityDetailsView>(run);
        push(details);
        EXPECT_EQ(summary(*details), c.expected) << c.name;
    }
}

TEST_F(HistoryScreensTest, TimesOfManualActivitiesAreTheEnteredWallClock) {
    struct Case {
        double startOfDay;
        double seconds;
        std::string start;
        std::string end;
    };
    // startOfDay is the number of seconds into the day, and seconds is the duration: 7.5 × 3600 =
    // 27000 s gives 07:30:00, and 3600 s later gives 08:30:00.
    const std::vector<Case> cases = {
        {7.5 * 3600, 3600, "07:30:00 AM", "08:30:00 AM"},
        {12.25 * 3600, 600, "12:15:00 AM", "12:25:00 AM"},
        {15 * 3600, 1800, "15:00:00 PM", "15:30:00 PM"},
    };
    // Far from UTC, so that reading the times in the device's zone would show.
    platform::date_format::setDeviceTimeZone("Asia/Tokyo");
    environment.environment().defaults->setBool(SMActivityDetailsView::kComeFromHomeScreenKey,
                                                true);
    // One list underneath serves all cases, and each details screen is pushed on top of the
    // previous one.
    show(std::make_shared<SMHistoryVC>());
    for (const auto& c : cases) {
        auto manual = SMActivityDAO().createManualActivityWithLabel(
            "By hand", running, c.seconds, platform::Date(1'773'100'800 + c.startOfDay), 3);
        auto details = std::make_shared<SMActivityDetailsView>(manual);
        push(details);
        // Row 1 of the summary holds the start and end times.
        const auto times = details->getWidgetWithIndexPath({1, 1});
        EXPECT_EQ(times->subLabel(), c.start);
        EXPECT_EQ(times->subLabel_2(), c.end);
        EXPECT_EQ(details->numberOfSections(), 4) << "name, summary, send, share: no properties";
    }
}

TEST_F(HistoryScreensTest, PropertiesOfferWhatTheActivityHas) {
    environment.environment().defaults->setBool(SMActivityDetailsView::kComeFromHomeScreenKey,
                                                true);
    show(std::make_shared<SMHistoryVC>());
    auto withSamples = [&](std::int64_t steps) {
        // This lambda adds a 1 km run with one timed segment and one GPS sample. With steps at 0
        // the run has route data only, and with steps above 0 it has step data too.
        auto run = addActivity(running, platform::Date(1'750'000'000), {.km = 1, .steps = steps});
        SMActivityDAO dao;
        auto segment = dao.addTimedSegmentWithStartTime(platform::Date(1'750'000'000), run);
        dao.addGPSDataToActivity(
            run, segment, platform::Location{52.5, 13.4, 30, 5, 5, platform::Date(1'750'000'001)},
            3);
        return run;
    };
    // With no samples, only splits are offered. With samples and no steps, the route map and pace
    // graph are added. With samples and steps, the route map is left out.
    const std::vector<std::pair<std::shared_ptr<SMActivity>, std::vector<std::string>>> cases = {
        {addActivity(running, platform::Date(1'750'000'000), {.km = 1}),
         {SMActivityDetailsView::kSplitsKey}},
        {withSamples(0),
         {SMActivityDetailsView::kRouteMapKey, SMActivityDetailsView::kSplitsKey,
          SMActivityDetailsView::kPaceGraphKey}},
        {withSamples(120),
         {SMActivityDetailsView::kSplitsKey, SMActivityDetailsView::kPaceGraphKey}},
    };
    for (const auto& [activity, keys] : cases) {
        auto details = std::make_shared<SMActivityDetailsView>(activity);
        push(details);
        std::vector<std::string> expected;
        for (const auto& key : keys) expected.push_back(platform::localizedString(key));
        // Section 2 holds the property rows, matched against the localized labels.
        EXPECT_EQ(rows(*details, 2), expected);
    }
    // The route map row opens the map of that activity.
    auto routeOwner = std::make_shared<SMActivityDetailsView>(cases[1].first);
    push(routeOwner);
    routeOwner->tapRow({2, 0});
    environment.loop().runUntilIdle();
    ASSERT_NE(top<SMMapKitVC>(), nullptr);
}

TEST_F(HistoryScreensTest, RenameTakesTheTrimmedNameAndIgnoresABlankOne) {
    auto run = addActivity(running, platform::Date(1'750'000'000), {.km = 5}, "Lake");
    environment.environment().defaults->setBool(SMActivityDetailsView::kComeFromHomeScreenKey,
                                                true);
    show(std::make_shared<SMHistoryVC>());
    auto details = std::make_shared<SMActivityDetailsView>(run);
    push(details);
    auto name = details->getWidgetWithIndexPath({0, 0});
    ASSERT_EQ(name->value(), "Lake");
    // Leading and trailing spaces and tabs are trimmed. An all-blank or empty name is ignored, so
    // the previous name stays.
    for (const auto& [typed, stored] :
         std::vector<std::pair<std::string, std::string>>{{"  Evening loop \t", "Evening loop"},
                                                          {"   ", "Evening loop"},
                                                          {"", "Evening loop"}}) {
        name->setValue(typed);
        details->widgetValueChanged(*name);
        EXPECT_EQ(run->label().value_or(""), stored) << "typed '" << typed << "'";
        // The screen title follows the stored name.
        EXPECT_EQ(details->title(), stored);
    }
    EXPECT_FALSE(run->hasChanges()) << "the new name is saved";
}

TEST_F(HistoryScreensTest, SplitsInTheCurrentUnit) {
    auto run =
        addActivity(running, platform::Date(1'750'000'000), {.km = 5.3, .seconds = 1800}, "Lake");
    // Splits exist for both units, where 1 is km and 0 is miles, matching setDistanceUnit.
    addSplits(run, 1, {330, 340, 350, 345, 335});
    addSplits(run, 0, {540, 550, 560});
    show(std::make_shared<SMHistoryVC>());
    const std::vector<std::pair<int, std::vector<std::string>>> cases = {
        {1, {"1.00 km", "2.00 km", "3.00 km", "4.00 km", "5.00 km"}},
        {0, {"1.00 Mile", "2.00 Mile", "3.00 Mile"}},
    };
    for (const auto& [unit, expected] : cases) {
        setDistanceUnit(unit);
        auto splits = std::make_shared<SMViewSplitsVC>(run);
        push(splits);
        // Section 1 lists one row per split in the current unit, so km shows five rows and miles
        // three.
        EXPECT_EQ(rows(*splits, 1), expected);
        // Section 0 row 0 is the total time, 1800 s = 30:00, the same in both units.
        EXPECT_EQ(splits->getWidgetWithIndexPath({0, 0})->value(), "30:00");
        // This is the second split: 340 s = 05:40 in km, and 550 s = 09:10 in miles.
        EXPECT_EQ(splits->getWidgetWithIndexPath({1, 1})->value(), unit == 1 ? "05:40" : "09:10");
        EXPECT_FALSE(splits->signpost());
    }
    // A manual activity has no splits, so one placeholder row shows in their place.
    auto manual = SMActivityDAO().createManualActivityWithLabel("By hand", running, 600,
                                                                platform::Date(1'750'000'000), 2);
    auto none = std::make_shared<SMViewSplitsVC>(manual);
    push(none);
    EXPECT_EQ(rows(*none, 1),
              std::vector<std::string>{platform::localizedString(SMViewSplitsVC::kNoSplitsKey)});
    EXPECT_TRUE(none->signpost()) << "the help is shown at once";
}

}  // namespace
