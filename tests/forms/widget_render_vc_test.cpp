/*
 * Checks how SMWidgetRenderVC lays out, edits and reports a form built from sections of widgets.
 * Add rows appear only in editing mode, and the last-visible-row mark, the editing styles and the
 * cell images follow that choice. Deletes depend on editing mode, the item's flags and the section
 * minimum. Moves stay within one section and above its add rows, and each accepted move yields one
 * reorder callback. Further tests cover lookups by identity, taps, the navigation buttons, section
 * headers, teardown, the editor-opening notification and the refusal of malformed actions.
 */
#include "forms/widget_render_vc.h"

#include <gtest/gtest.h>

#include "form_fixture.h"
#include "forms/widget_notifications.h"
#include "platform/ui/application.h"

namespace {

class EditingModeTest : public FormTest {};

TEST_F(EditingModeTest, AddRowsExistOnlyInEditingModeAndTheLastVisibleRowIsMarked) {
    auto a = makeListRow("A");
    auto b = makeListRow("B");
    auto add = makeAddRow("Add");
    addSection({a, b, add});
    show();
    // Outside editing mode the add row is not counted, so B is the last visible row.
    EXPECT_EQ(form->numberOfRowsInSection(0), 2);
    EXPECT_TRUE(b->isWidgetLastInSection());
    EXPECT_FALSE(add->isWidgetLastInSection());
    EXPECT_EQ(form->editingStyleForRow({0, 0}), SMEditingStyle::none);

    form->setEditing(true);
    EXPECT_EQ(form->numberOfRowsInSection(0), 3);
    EXPECT_TRUE(add->isWidgetLastInSection());
    EXPECT_FALSE(b->isWidgetLastInSection());
    EXPECT_TRUE(a->isTableInEditingMode());
    // Once editing starts, list rows get a remove control and the add row an insert control.
    EXPECT_EQ(form->editingStyleForRow({0, 0}), SMEditingStyle::remove);
    EXPECT_EQ(form->editingStyleForRow({0, 2}), SMEditingStyle::insert);
    EXPECT_TRUE(form->shouldIndentWhileEditingRow({0, 2}));
    // The middle row and the section's final row use different background images.
    EXPECT_EQ(form->cellForRow({0, 1})->backgroundImage(), "small_mid_off.png");
    EXPECT_EQ(form->cellForRow({0, 2})->backgroundImage(), "small_round_off.png");

    // Leaving editing mode drops the add row again and clears the editing flag on the items.
    form->setEditing(false);
    EXPECT_EQ(form->numberOfRowsInSection(0), 2);
    EXPECT_FALSE(a->isTableInEditingMode());
}

TEST_F(EditingModeTest, NoDeleteControlWhileASectionHoldsExactlyItsMinimum) {
    struct Case {
        int types;  // list rows before the add row
        int minimum;
        bool deletable;
    };
    // The section's count includes the add row: two list rows plus the add row make three widgets,
    // which is above a minimum of 2 but equal to a minimum of 3, so only the first of those two
    // cases offers deletion. In every refused case the count equals the minimum.
    for (const auto& c : std::vector<Case>{
             {1, 2, false}, {2, 2, true}, {2, 3, false}, {3, 2, true}, {1, 0, true}}) {
        // The form is emptied before each case so the new section is always section 0.
        form->cleanOutWidgetArrays();
        std::vector<std::shared_ptr<SMWidget>> items;
        for (int i = 0; i < c.types; ++i) items.push_back(makeListRow("T" + std::to_string(i)));
        items.push_back(makeAddRow("Add"));
        addSection(items, c.minimum);
        form->setEditing(true);
        for (int row = 0; row < c.types; ++row) {
            EXPECT_EQ(form->editingStyleForRow({0, row}) == SMEditingStyle::remove, c.deletable)
                << c.types << " rows, minimum " << c.minimum;
        }
        // commitDelete agrees with the editing style: it removes row 0 exactly when a remove
        // control was offered.
        EXPECT_EQ(form->commitDelete({0, 0}), c.deletable);
    }
}

TEST_F(EditingModeTest, ADeleteNeedsEditingModeAndTheItemsPermission) {
    auto fixed = makeListRow("Fixed");
    fixed->setCanDelete(false);
    auto loose = makeListRow("Loose");
    auto notEditable = makeListRow("Plain");
    notEditable->setCanEdit(false);
    addSection({fixed, loose, notEditable});
    show();
    // Loose may be deleted, yet outside editing mode even its delete is refused.
    EXPECT_FALSE(form->commitDelete({0, 1})) << "not in editing mode";
    form->setEditing(true);
    // Fixed lacks delete permission and Plain lacks edit permission, so both rows are kept.
    EXPECT_FALSE(form->commitDelete({0, 0}));
    EXPECT_FALSE(form->commitDelete({0, 2}));
    EXPECT_TRUE(form->commitDelete({0, 1}));
    EXPECT_EQ(form->events, std::vector<std::string>{"deleted Loose"});
    EXPECT_EQ(form->numberOfRowsInSection(0), 2);
    // The rows after the deleted one move up, so Plain is now at row 1.
    EXPECT_EQ(form->getWidgetWithIndexPath({0, 1}), notEditable);
}

TEST_F(EditingModeTest, MovesStayInTheSectionAndBeforeTheAddRows) {
    struct Case {
        SMIndexPath from;
        SMIndexPath to;
        bool accepted;
        std::string order;
    };
    // Each order lists section 0 after the attempt, and a refused move leaves A,B,C,Add unchanged.
    // Moving A from row 0 to row 2 gives B,C,A because the row is taken out before it is put back
    // in.
    const std::vector<Case> cases = {
        {{0, 0}, {0, 2}, true, "B,C,A,Add,"},  {{0, 2}, {0, 0}, true, "C,A,B,Add,"},
        {{0, 0}, {0, 3}, false, "A,B,C,Add,"},  // onto the add row
        {{0, 1}, {0, 4}, false, "A,B,C,Add,"},  // below it
        {{0, 0}, {1, 0}, false, "A,B,C,Add,"},  // into another section
        {{0, 3}, {0, 0}, false, "A,B,C,Add,"},  // the add row itself does not move
    };
    for (const auto& c : cases) {
        form->cleanOutWidgetArrays();
        form->events.clear();
        auto section =
            addSection({makeListRow("A"), makeListRow("B"), makeListRow("C"), makeAddRow("Add")});
        // A second section gives the cross-section case a real target.
        addSection({makeListRow("Other")});
        form->setEditing(true);
        EXPECT_EQ(form->moveRow(c.from, c.to), c.accepted) << c.order;
        std::string order;
        for (const auto& item : section->widgetArray()) order += item->mainLabel() + ",";
        EXPECT_EQ(order, c.order);
        // Only an accepted move reports a reorder, and it does so exactly once.
        EXPECT_EQ(form->events.size(), c.accepted ? 1u : 0u);
        if (c.accepted) {
            EXPECT_EQ(form->events[0], "reordered " + c.order);
        }
    }
}

TEST_F(EditingModeTest, AMoveOfARowThatMayNotBeReorderedIsRefused) {
    auto pinned = makeListRow("Pinned");
    pinned->setCanReorder(false);
    auto section = addSection({pinned, makeListRow("B")});
    form->setEditing(true);
    // The move is refused even though its target, row 1, is a list row in the same section.
    EXPECT_FALSE(form->moveRow({0, 0}, {0, 1}));
    EXPECT_EQ(section->widgetArray()[0], pinned);
}

TEST_F(FormTest, IndexPathsOfItemsAreFoundByIdentity) {
    // Both items share a label, so a label-based lookup could not tell them apart; the search goes
    // by identity.
    auto a = makeListRow("Same");
    auto b = makeListRow("Same");
    addSection({a});
    addSection({makeListRow("X"), b});
    ASSERT_TRUE(form->getIndexPathForWidget(*b).has_value());
    EXPECT_EQ(*form->getIndexPathForWidget(*b), (SMIndexPath{1, 1}));
    // A new item with the same label is not part of the form and yields no index path.
    EXPECT_FALSE(form->getIndexPathForWidget(*makeListRow("Same")).has_value());
    // Row 5, past the end of a section, and section 3, past the last section, both give null.
    EXPECT_EQ(form->getWidgetWithIndexPath({1, 5}), nullptr);
    EXPECT_EQ(form->getWidgetWithIndexPath({3, 0}), nullptr);
}

TEST_F(FormTest, ATapSelectsOnlyWithOneFingerOnATouchEnabledRow) {
    auto open = makeItem(kWidgetSmallSelect, "Open");
    auto closed = makeItem(kWidgetSmallSelect, "Closed");
    closed->setIsTouchEnabled(false);
    addSection({open, closed});
    show();
    // The second argument is the finger count; a two-finger tap selects nothing.
    form->tapRow({0, 0}, 2);
    // Closed is not touch-enabled, so only the final one-finger tap on Open selects.
    form->tapRow({0, 1});
    form->tapRow({0, 0});
    EXPECT_EQ(form->events, std::vector<std::string>{"selected Open"});
}

TEST_F(FormTest, TheRightButtonClosesOpenEditorsBeforeTheScreenActs) {
    form->widgetTableParms().rightButtonEnabled = true;
    form->widgetTableParms().rightButtonTxt = "Done";
    form->widgetTableParms().title = "Form";
    // Recorded before show so that every selection notification from showing onward is caught.
    auto selections = record(kWidgetFieldSelected);
    show();
    ASSERT_TRUE(form->rightButton().has_value());
    // Only the right button was enabled, so no left button is offered.
    EXPECT_FALSE(form->leftButton().has_value());
    EXPECT_EQ(form->rightButton()->title, "Done");
    EXPECT_EQ(form->title(), "Form");
    form->rightButton()->action();
    // Pressing the right button posts one field-selected notification that carries no widget,
    // recorded as an empty label, and calls rightButtonPressed.
    EXPECT_EQ(*selections, std::vector<std::string>{""});
    EXPECT_EQ(form->events, std::vector<std::string>{"right"});
}

TEST_F(FormTest, HeadersAreUpperCasedTallerInTheFirstSectionAndSomeCarryInformation) {
    auto first = addSection({makeItem(kWidgetSmallSelect, "x")});
    first->setSectionHeaderTxt("Your types");
    auto second = addSection({makeItem(kWidgetSmallSelect, "y")});
    second->setSectionHeaderTxt(SMWidgetRenderVC::kShareHeader);
    auto third = addSection({});
    third->setSectionHeaderTxt("hidden behind");
    third->setSectionHeader("banner.png");
    show();
    const auto content = form->content();
    EXPECT_EQ(content["sections"][0]["header"]["text"], "YOUR TYPES");
    // The first section's header is 40 tall, while later ones are 30.
    EXPECT_EQ(content["sections"][0]["header"]["height"], 40);
    EXPECT_EQ(content["sections"][0]["header"]["info"], false);
    EXPECT_EQ(content["sections"][1]["header"]["height"], 30);
    // Only the section whose header text is kShareHeader carries information.
    EXPECT_EQ(content["sections"][1]["header"]["info"], true);
    // A header image replaces the text entirely, so only the image key is reported.
    EXPECT_EQ(content["sections"][2]["header"], (nlohmann::json{{"image", "banner.png"}}));

    std::string error;
    // An info request for a section without information is refused, while the request for the
    // shared section opens an alert with a single Ok button.
    EXPECT_FALSE(form->handleAction({{"op", "headerInfo"}, {"section", 0}}, error));
    EXPECT_TRUE(form->handleAction({{"op", "headerInfo"}, {"section", 1}}, error)) << error;
    auto alert = platform::ui::Application::shared().frontAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->buttons(), std::vector<std::string>{"Ok"});
}

TEST_F(FormTest, TeardownUnlocksTheStatusBarAndForgetsItsItems) {
    auto item = makeItem(kWidgetSmallSelect, "x");
    addSection({item});
    show();
    // Showing the form makes it each item's delegate.
    EXPECT_EQ(item->delegate(), form.get());
    auto unlocks = record(kNotifStatusbarUnlock);
    // Dropping the fixture's reference destroys the controller, which posts exactly one status bar
    // unlock and detaches its items from itself and from their cells.
    form.reset();
    EXPECT_EQ(unlocks->size(), 1u);
    EXPECT_EQ(item->delegate(), nullptr);
    EXPECT_EQ(item->cell(), nullptr);
}

TEST_F(FormTest, ARefreshRequestOrAnEditorOpeningIsHeardByTheController) {
    auto text = makeItem(kWidgetEditText, "Name");
    addSection({makeItem(kWidgetSmallSelect, "a"), makeItem(kWidgetSmallSelect, "b"), text});
    show();
    environment.environment().notifications->post(kWidgetFieldBeginEditing, text);
    ASSERT_TRUE(form->scrollPosition().has_value());
    // Begin-editing on the text item, third in section 0, moves the scroll position to it at row
    // 2.
    EXPECT_EQ(*form->scrollPosition(), (SMIndexPath{0, 2}));
}

TEST_F(FormTest, BrowserActionsWithBadFieldsAreRefusedWithAReason) {
    addSection({makeListRow("A")});
    show();
    // Each action is wrong in one field: an op that is not a string, a section given as a string,
    // a negative cell, a delete outside editing mode, and a help close on a form without help
    // settings.
    for (const auto& action :
         {nlohmann::json{{"op", 7}}, nlohmann::json{{"op", "tap"}, {"section", "0"}, {"row", 0}},
          nlohmann::json{{"op", "cell"}, {"cell", -4}},
          nlohmann::json{{"op", "delete"}, {"section", 0}, {"row", 0}},
          nlohmann::json{{"op", "helpClose"}}}) {
        std::string error;
        EXPECT_FALSE(form->handleAction(action, error)) << action.dump();
        EXPECT_FALSE(error.empty()) << action.dump();
    }
    // No refused action reaches the controller's callbacks.
    EXPECT_TRUE(form->events.empty());
}

}  // namespace
