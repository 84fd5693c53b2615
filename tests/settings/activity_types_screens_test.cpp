/*
 * Drives the activity-type settings screens through the UI layer: SMActivitesListVC lists the
 * selected profile's types, and SMActivityAddNew names a new type or renames an existing one. Each
 * test stores types with addType and shows the list as the root of a navigation controller. It
 * then taps rows, presses buttons or sends browser-style JSON actions, and checks both the rows
 * shown and the types stored for the profile. The list hands the chosen type to the editor through
 * defaults keys, which the tests read directly. Case loops call SetUp again so that each case
 * starts from a fresh profile.
 */
#include <gtest/gtest.h>

#include "data/activity_dao.h"
#include "data/profile_dao.h"
#include "forms/edit_text_render.h"
#include "platform/test_environment.h"
#include "platform/ui/application.h"
#include "settings/activites_list_vc.h"
#include "settings/activity_add_new.h"
#include "settings/activity_type_keys.h"

namespace {

using platform::ui::Application;

class ActivityTypesScreensTest : public ::testing::Test {
  protected:
    platform::TestEnvironment environment;
    std::shared_ptr<SMProfile> profile;
    // Held by the fixture so that list() and editor() can reach the screens after showList.
    std::shared_ptr<platform::ui::NavigationController> navigation;

    // Selecting the new profile under kSelectedProfileKey makes the screens show this profile's
    // types.
    void SetUp() override {
        SMProfileDAO profiles;
        profile = profiles.createProfileWithError();
        profiles.saveUpdates();
        // Cases that run again in one test make a new profile each time and use that one.
        environment.environment().defaults->setString(SMProfileDAO::kSelectedProfileKey,
                                                      profile->uuid());
    }

    std::shared_ptr<SMActivityType> addType(const std::string& label, bool deleted = false) {
        // Advancing the clock a minute before each type gives every type a distinct, later
        // creation time, and both the list and storedTypes follow creation order.
        environment.clock().advance(60);
        SMActivityDAO dao;
        auto type = dao.createActivityTypeWithProfile(profile);
        type->setLabel(label);
        type->setDeleted(deleted);
        dao.saveUpdates();
        return type;
    }

    void showList() {
        navigation = std::make_shared<platform::ui::NavigationController>(
            std::make_shared<SMActivitesListVC>());
        Application::shared().setRootNavigationController(navigation);
    }
    SMActivitesListVC& list() {
        // The list is the first controller on the stack, so this still finds it while the editor
        // is pushed on top.
        return dynamic_cast<SMActivitesListVC&>(*navigation->viewControllers().front());
    }
    // Yields null whenever the list is on top, which tests use to tell that the editor has been
    // dismissed.
    SMActivityAddNew* editor() {
        return dynamic_cast<SMActivityAddNew*>(&navigation->topViewController());
    }

    // Labels of the list's rows as shown, the add row as "+".
    std::vector<std::string> shownRows() {
        std::vector<std::string> rows;
        // Row counts come from the list itself, so in editing mode the add row is included and
        // shown as +.
        for (int row = 0; row < list().numberOfRowsInSection(0); ++row) {
            auto item = list().getWidgetWithIndexPath({0, row});
            rows.push_back(item->isEditAddCell() ? "+" : item->mainLabel());
        }
        return rows;
    }

    // Every type of the profile in creation order, deleted ones marked with "-".
    std::vector<std::string> storedTypes() {
        std::vector<std::string> labels;
        for (const auto& type : SMActivityDAO().getActivityTypesListWithProfile(profile)) {
            labels.push_back((type->deleted() ? "-" : "") + type->label().value_or(""));
        }
        return labels;
    }

    // Opens the editor from a row (or the add row), types the name through the browser's path and
    // saves.
    void saveName(int row, const std::string& name) {
        // Tapping the row just after the live types opens a blank editor; tapping a type's row
        // opens it for renaming.
        list().tapRow({0, row});
        ASSERT_NE(editor(), nullptr);
        auto* cell = editor()->cellForRow({0, 0});
        ASSERT_NE(cell, nullptr);
        std::string error;
        // The text event is routed through Application::handleAction by screen and cell
        // identifiers, the same path a browser client takes, rather than by setting the field
        // directly.
        const nlohmann::json typed = {{"type", "screen"}, {"screen", editor()->identifier()},
                                      {"op", "cell"},     {"cell", cell->identifier()},
                                      {"event", "text"},  {"text", name}};
        ASSERT_TRUE(Application::shared().handleAction(typed, error)) << error;
        // The nav action presses the editor's right button, which saves; a successful save pops
        // the editor.
        const nlohmann::json done = {
            {"type", "nav"}, {"screen", editor()->identifier()}, {"button", "right"}};
        ASSERT_TRUE(Application::shared().handleAction(done, error)) << error;
    }
};

// Deleted types are left out, and the list opens already in editing mode. Live rows are tagged
// from 1 in shown order, while the add row carries kAddRowTag and an insert style. Showing the
// list also clears leftover name and edit-flag keys.
TEST_F(ActivityTypesScreensTest,
       TheListShowsLiveTypesInCreationOrderInEditingModeWithTheAddRowLast) {
    addType("Running");
    addType("Gone", true);
    addType("Cycling");
    environment.environment().defaults->setString(kActivityNameKey, "stale");
    environment.environment().defaults->setBool(kActivityCanEditNameKey, true);
    showList();
    EXPECT_TRUE(list().isEditing());
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"Running", "Cycling", "+"}));
    EXPECT_EQ(list().getWidgetWithIndexPath({0, 0})->tag(), 1);
    EXPECT_EQ(list().getWidgetWithIndexPath({0, 1})->tag(), 2);
    EXPECT_EQ(list().getWidgetWithIndexPath({0, 2})->tag(), SMActivitesListVC::kAddRowTag);
    EXPECT_EQ(list().editingStyleForRow({0, 2}), SMEditingStyle::insert);
    EXPECT_FALSE(environment.environment().defaults->hasKey(kActivityNameKey));
    EXPECT_FALSE(environment.environment().defaults->hasKey(kActivityCanEditNameKey));
}

// Deleting only flags the record, so storedTypes still lists it with a minus. Once a single live
// type remains, its row has no delete style, commitDelete refuses, and the row's editingControl in
// the JSON content is empty.
TEST_F(ActivityTypesScreensTest, DeletingFlagsTheTypeAndTheLastOneOffersNoDelete) {
    addType("Running");
    addType("Cycling");
    showList();
    EXPECT_EQ(list().editingStyleForRow({0, 0}), SMEditingStyle::remove);
    EXPECT_TRUE(list().commitDelete({0, 0}));
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"Cycling", "+"}));
    EXPECT_EQ(storedTypes(), (std::vector<std::string>{"-Running", "Cycling"}));
    EXPECT_EQ(list().editingStyleForRow({0, 0}), SMEditingStyle::none);
    EXPECT_FALSE(list().commitDelete({0, 0}));
    EXPECT_EQ(list().content()["sections"][0]["rows"][0]["editingControl"], "");
}

// Tapping a row writes the type's name, identifier, edit flag and last-updated time into defaults,
// then pushes the editor in renaming mode with the name filled in.
TEST_F(ActivityTypesScreensTest, ChoosingARowHandsItToTheEditorForRenaming) {
    auto running = addType("Running");
    showList();
    list().tapRow({0, 0});
    const auto& defaults = *environment.environment().defaults;
    EXPECT_EQ(defaults.stringForKey(kActivityNameKey), "Running");
    EXPECT_EQ(defaults.stringForKey(kActivityUuidKey), running->uuid());
    EXPECT_TRUE(defaults.boolForKey(kActivityCanEditNameKey));
    EXPECT_EQ(defaults.dateForKey(kLastUpdatedKey), running->lastUpdatedTime());
    ASSERT_NE(editor(), nullptr);
    EXPECT_TRUE(editor()->isRenaming());
    EXPECT_EQ(editor()->title(), SMActivityAddNew::kEditTitle);
    EXPECT_EQ(editor()->addNewActivityType()->value(), "Running");

    // Popping back shows the list again, which clears the chosen identifier, so inserting at the
    // add row then opens a blank editor under the localized new-type title.
    navigation->popViewControllerAnimated();
    EXPECT_FALSE(defaults.hasKey(kActivityUuidKey))
        << "the list forgets the choice when it shows again";
    list().commitInsert({0, 1});
    ASSERT_NE(editor(), nullptr);
    EXPECT_FALSE(editor()->isRenaming());
    EXPECT_EQ(editor()->title(), platform::localizedString(SMActivityAddNew::kTitleKey));
    EXPECT_EQ(editor()->addNewActivityType()->value(), "");
}

TEST_F(ActivityTypesScreensTest, AddingANewNameAppendsAType) {
    addType("Running");
    showList();
    saveName(1, "Kayak");
    EXPECT_EQ(editor(), nullptr) << "back on the list";
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"Running", "Kayak", "+"}));
}

// A name matching an existing type while ignoring case, including the non-ASCII Ä, reuses that
// type instead of adding one. A deleted match is undeleted, a live match is left as it was, and
// the number of records stays three.
TEST_F(ActivityTypesScreensTest, ANameDifferingOnlyInCaseRevivesTheExistingType) {
    struct Case {
        std::string entered;
        std::vector<std::string> stored;
    };
    const std::vector<Case> cases = {
        {"running", {"Running", "Cycling", "Älpler"}},   // a deleted one comes back
        {"CYCLING", {"-Running", "Cycling", "Älpler"}},  // a live one stays as it is
        {"äLPLER", {"-Running", "Cycling", "Älpler"}},
    };
    for (const auto& c : cases) {
        SetUp();
        addType("Running", true);
        auto cycling = addType("Cycling");
        addType("Älpler");
        showList();
        // The last row is the add row, so every case adds a name rather than renaming.
        saveName(static_cast<int>(list().numberOfRowsInSection(0)) - 1, c.entered);
        EXPECT_EQ(storedTypes(), c.stored) << c.entered;
    }
}

// Renaming does not edit the record in place. A replacement with a new identifier and a later
// creation time takes its place, so the type moves to the end of the list. The old record is gone,
// because all stored types still number two. The last-updated time is carried over, and the
// activity is relinked to the replacement.
TEST_F(ActivityTypesScreensTest,
       RenamingReplacesTheRecordSoTheTypeMovesToTheEndAndKeepsItsActivities) {
    auto running = addType("Running");
    addType("Cycling");
    SMActivityDAO dao;
    auto activity =
        dao.createManualActivityWithLabel("Morning", running, 1800, environment.clock().now(), 5);
    const auto lastUpdated = running->lastUpdatedTime();
    const auto oldUuid = running->uuid();
    showList();
    // The clock moves on so that the replacement's creation time is strictly later than Cycling's.
    environment.clock().advance(60);
    saveName(0, "Trail running");
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"Cycling", "Trail running", "+"}));
    const auto types = dao.getActivityTypesListWithProfile(profile);
    ASSERT_EQ(types.size(), 2u);
    EXPECT_NE(types[1]->uuid(), oldUuid);
    EXPECT_EQ(types[1]->lastUpdatedTime(), lastUpdated);
    EXPECT_GT(types[1]->createdTime(), types[0]->createdTime());
    ASSERT_NE(activity->activityType(), nullptr);
    EXPECT_EQ(activity->activityType()->uuid(), types[1]->uuid());
}

TEST_F(ActivityTypesScreensTest, RenamingToAnotherTypesNameRevivesThatTypeAndLeavesTheEditedOne) {
    struct Case {
        int editedRow;
        std::string entered;
        std::vector<std::string> stored;
    };
    // editedRow indexes all stored types with the deleted Walking included, so 2 is Cycling and 1
    // is Running. In neither case is the edited type renamed or a record added: a deleted type's
    // name revives it, and a live type's name changes nothing.
    const std::vector<Case> cases = {
        {2, "walking", {"Walking", "Running", "Cycling"}},   // the other type comes first
        {1, "Cycling", {"-Walking", "Running", "Cycling"}},  // the edited type comes first
    };
    for (const auto& c : cases) {
        SetUp();
        addType("Walking", true);
        addType("Running");
        addType("Cycling");
        showList();
        // Rows show only live types: 0 Running, 1 Cycling.
        saveName(c.editedRow == 2 ? 1 : 0, c.entered);
        EXPECT_EQ(storedTypes(), c.stored) << c.entered;
    }
}

// Row 1 is the add row. Saving with the name field still empty raises an alert titled from the
// validation key, keeps the editor on screen and stores nothing.
TEST_F(ActivityTypesScreensTest, AnEmptyNameIsRefusedWithAnAlertAndTheEditorStays) {
    addType("Running");
    showList();
    list().tapRow({0, 1});
    ASSERT_NE(editor(), nullptr);
    editor()->rightButton()->action();
    auto alert = Application::shared().frontAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), platform::localizedString(SMActivityAddNew::kValidationTitleKey));
    EXPECT_NE(editor(), nullptr);
    EXPECT_EQ(storedTypes(), (std::vector<std::string>{"Running"}));
}

// The left button leaves the editor without saving, even after the field's value has been changed.
TEST_F(ActivityTypesScreensTest, CancelGoesBackWithoutAChange) {
    addType("Running");
    showList();
    list().tapRow({0, 0});
    editor()->addNewActivityType()->setValue("Changed");
    editor()->leftButton()->action();
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(storedTypes(), (std::vector<std::string>{"Running"}));
}

// The right button flips editing mode. Turning it off hides the add row and delete styles and
// titles the button from kEditButtonKey; turning it back on restores editing with the
// kDoneButtonKey title.
TEST_F(ActivityTypesScreensTest, TheRightButtonTogglesEditingModeAndItsTitle) {
    addType("Running");
    addType("Cycling");
    showList();
    list().rightButton()->action();
    EXPECT_FALSE(list().isEditing());
    EXPECT_EQ(list().rightButton()->title,
              platform::localizedString(SMActivitesListVC::kEditButtonKey));
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"Running", "Cycling"}));
    EXPECT_EQ(list().editingStyleForRow({0, 0}), SMEditingStyle::none);
    list().rightButton()->action();
    EXPECT_TRUE(list().isEditing());
    EXPECT_EQ(list().rightButton()->title,
              platform::localizedString(SMActivitesListVC::kDoneButtonKey));
}

}  // namespace
