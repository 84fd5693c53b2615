/*
 * Drives form screens through the application's action interface and checks the JSON state the
 * application reports back. FormViewsTest makes the fixture's form the root screen before each
 * test, and press sends a view press addressed by screen and view identifier, leaving any refusal
 * reason in error. The tests cover a button that stops taking presses once disabled, custom row
 * views that take events only while their row is listed, a help panel that closes once, and secure
 * text that the program keeps but never writes into the state.
 */
#include <gtest/gtest.h>

#include "form_fixture.h"
#include "forms/ui_alerts.h"
#include "platform/ui/application.h"

namespace {

using nlohmann::json;
using platform::ui::Application;

class FormViewsTest : public FormTest {
  protected:
    Application& application = Application::shared();
    std::string error;

    // The form must be the root screen so that actions addressed to its identifier reach it.
    void SetUp() override {
        application.setRootNavigationController(
            std::make_shared<platform::ui::NavigationController>(form));
    }
    bool press(const platform::ui::View& view) {
        // Cleared first so a stale reason left by an earlier press cannot pass for this one.
        error.clear();
        return application.handleAction({{"type", "view"},
                                         {"screen", form->identifier()},
                                         {"view", view.identifier()},
                                         {"event", "press"}},
                                        error);
    }
};

TEST_F(FormViewsTest, AButtonTakesPressesWhileEnabled) {
    int pressed = 0;
    auto button = SMUIAlerts::buttonWithTitle(
        "Save", [&] { ++pressed; }, {20, 400, 280, 44}, "button_green.png", "button_green_on.png",
        false);
    form->addSubview(button);
    EXPECT_TRUE(press(*button)) << error;
    button->setEnabled(false);
    // The disabled press is refused with a reason, and the counter stays at the one press made
    // while the button was enabled.
    EXPECT_FALSE(press(*button));
    EXPECT_EQ(error, "the button is disabled");
    EXPECT_EQ(pressed, 1);
    // The button is the form's first subview, so its description is entry 0 of the screen's
    // subviews.
    const auto described = application.state()["screen"]["subviews"][0];
    EXPECT_EQ(described["kind"], "button");
    EXPECT_EQ(described["title"], "Save");
    EXPECT_EQ(described["enabled"], false);
    EXPECT_EQ(described["textColor"], "white");
    EXPECT_EQ(described["leftCap"], SMUIAlerts::kButtonLeftCap);
}

TEST_F(FormViewsTest, TheViewOfACustomRowTakesItsEventsWhileTheRowIsShown) {
    int pressed = 0;
    auto button = SMUIAlerts::buttonWithTitle(
        "Connect", [&] { ++pressed; }, {0, 0, 300, 44}, "b.png", "b_on.png", true);
    auto row = makeItem(kWidgetCustomView, "");
    row->setCustomView(button);
    // Its view stays unreachable until editing mode lists the add row.
    auto hiddenRow = makeItem(kWidgetCustomView, "");
    hiddenRow->setIsEditAddCell(true);  // shown only in editing mode
    auto offTable = SMUIAlerts::buttonWithTitle(
        "Add", [&] { pressed += 10; }, {0, 0, 300, 44}, "b.png", "b_on.png", true);
    hiddenRow->setCustomView(offTable);
    addSection({row, hiddenRow});
    show();
    // The state lists a custom row by the identifier of its view, which is also what press
    // addresses.
    EXPECT_EQ(application.state()["screen"]["content"]["sections"][0]["rows"][0]["view"]["id"],
              button->identifier());
    EXPECT_TRUE(press(*button)) << error;
    EXPECT_FALSE(press(*offTable)) << "its row is not shown";
    form->setEditing(true);
    EXPECT_TRUE(press(*offTable)) << error;
    // One press of the shown button adds 1 and one press of the add row's button adds 10, giving
    // 11; the refused press added nothing.
    EXPECT_EQ(pressed, 11);
}

TEST_F(FormViewsTest, TheHelpPanelClosesByItsOwnEventOnce) {
    auto& parms = form->widgetTableParms();
    parms.helpEnabled = true;
    parms.helpKey = "help.form.seen";
    parms.helpTitle = "Help";
    parms.helpText = "Tap a row.";
    // A second screen is pushed with a copy of the help settings, so the help panel belongs to the
    // screen on top of the stack.
    auto screen = std::make_shared<RecordingForm>();
    screen->widgetTableParms() = parms;
    application.rootNavigationController()->pushViewController(screen);
    const json close = {{"type", "view"},
                        {"screen", screen->identifier()},
                        {"view", screen->signpost()->identifier()},
                        {"event", "helpClose"}};
    EXPECT_TRUE(application.handleAction(close, error)) << error;
    EXPECT_TRUE(screen->signpost()->hidden());
    // The first close hides the panel; the repeated action then finds it hidden and is refused.
    EXPECT_FALSE(application.handleAction(close, error)) << "a hidden panel takes no events";
}

TEST_F(FormViewsTest, ASecretNeverAppearsInTheStateOnlyWhetherThereIsOne) {
    const std::string secret = "s3cr3t-Pa55";
    auto password = makeItem(kWidgetEditText, "Password");
    password->setDataType(kDataTypePassword);
    password->setCanEditValue(true);
    auto name = makeItem(kWidgetEditText, "Name");
    name->setValue("Ann");
    addSection({password, name});
    show();
    form->setEditing(true);
    // Rebuilt on each call, so every check reads the state as it stands after the latest step.
    auto rows = [&] { return application.state()["screen"]["content"]["sections"][0]["rows"]; };
    EXPECT_EQ(rows()[0]["filled"], false);
    EXPECT_EQ(rows()[0]["secure"], true);
    // The secure row reports only whether it is filled and that it is secure; its value key is
    // left out entirely.
    EXPECT_FALSE(rows()[0].contains("value"));
    EXPECT_EQ(rows()[1]["value"], "Ann");
    EXPECT_EQ(rows()[1]["secure"], false);
    EXPECT_EQ(rows()[1]["keyboard"], "default");

    // The text event addresses the cell by the id that the state reported for row 0.
    ASSERT_TRUE(application.handleAction({{"type", "screen"},
                                          {"screen", form->identifier()},
                                          {"op", "cell"},
                                          {"cell", rows()[0]["cell"]},
                                          {"event", "text"},
                                          {"text", secret}},
                                         error))
        << error;
    EXPECT_EQ(password->value(), secret) << "the program keeps it";
    EXPECT_EQ(rows()[0]["filled"], true);
    // Searching the whole serialized state guards against the secret showing up under any key.
    EXPECT_EQ(application.state().dump().find(secret), std::string::npos);

    // The same for a secure field of an alert, also while the alert is still up.
    auto alert = std::make_shared<platform::ui::AlertView>(
        "Sign in", "", std::vector<std::string>{"Cancel", "OK"});
    alert->addTextField("user");
    // The second argument marks this field as secure, which is why the state reports its text as
    // empty.
    alert->addTextField("password", true);
    alert->textFields()[0].text = "ann";
    alert->textFields()[1].text = secret;
    alert->show();
    const auto fields = application.state()["modals"][0]["textFields"];
    EXPECT_EQ(fields[0]["text"], "ann");
    EXPECT_EQ(fields[1]["text"], "");
    EXPECT_EQ(fields[1]["secure"], true);
    EXPECT_EQ(application.state().dump().find(secret), std::string::npos);
}

}  // namespace
