/*
 * Tests the UI layer as a browser drives it: a navigation stack of view controllers with their
 * lifecycle calls, alerts and action sheets as modals, the application's state as JSON, and JSON
 * actions that the application checks before acting. Application::shared() is one instance, and
 * each test installs a fresh root navigation controller through showRoot. Changes reach a display
 * listener by way of the run loop, and only web and mail URLs go to the browser. A last test
 * covers the graphics context, which records drawing commands along with the state in force.
 */
#include <gtest/gtest.h>

#include "platform/test_environment.h"
#include "platform/ui/application.h"
#include "platform/ui/graphics_context.h"

namespace {

using platform::ui::ActionSheet;
using platform::ui::AlertView;
using platform::ui::Application;
using platform::ui::NavigationController;
using platform::ui::ViewController;

// A screen that writes its lifecycle into a shared journal.
class JournalScreen : public ViewController {
  public:
    // setTitle gives the screen its name, which the state shows as the navigation title and as the
    // back label of the screen above it.
    JournalScreen(std::string name, std::vector<std::string>& journal)
        : name_(std::move(name)), journal_(journal) {
        setTitle(name_);
    }
    void viewDidLoad() override { journal_.push_back(name_ + " load"); }
    void viewWillAppear() override { journal_.push_back(name_ + " willAppear"); }
    void viewDidAppear() override { journal_.push_back(name_ + " didAppear"); }
    void viewWillDisappear() override { journal_.push_back(name_ + " willDisappear"); }
    void viewDidDisappear() override { journal_.push_back(name_ + " didDisappear"); }

  private:
    std::string name_;
    std::vector<std::string>& journal_;
};

// Records each delegate call with the button index and, for an alert, the text of its first text
// field, or nothing if it has none.
class Answers : public platform::ui::AlertViewDelegate, public platform::ui::ActionSheetDelegate {
  public:
    std::vector<std::string> seen;
    void alertView(AlertView& alert, int index) override {
        seen.push_back("alert " + std::to_string(index) + " " +
                       (alert.textFields().empty() ? "" : alert.textFields()[0].text));
    }
    void actionSheet(ActionSheet&, int index) override {
        seen.push_back("sheet " + std::to_string(index));
    }
};

class ApplicationTest : public ::testing::Test {
  protected:
    platform::TestEnvironment environment;
    std::vector<std::string> journal;
    Application& application = Application::shared();

    // The root screen's lifecycle starts here, so the journal begins with Root load, willAppear
    // and didAppear.
    std::shared_ptr<NavigationController> showRoot() {
        auto navigation = std::make_shared<NavigationController>(
            std::make_shared<JournalScreen>("Root", journal));
        application.setRootNavigationController(navigation);
        return navigation;
    }
    // Gives the identifier of the top screen, which a nav action must name.
    int topId() { return application.rootNavigationController()->topViewController().identifier(); }
};

// On a push the old top gets willDisappear, and the new screen loads if it never has and gets
// willAppear. Then the old top gets didDisappear and the new one didAppear, and a pop mirrors
// this. The second push of Detail has no load. After popToRoot, a further pop returns nullptr and
// keeps the root.
TEST_F(ApplicationTest, PushAndPopRunTheLifecycleInOrderAndLoadOnlyOnce) {
    auto navigation = showRoot();
    auto detail = std::make_shared<JournalScreen>("Detail", journal);
    navigation->pushViewController(detail);
    navigation->popViewControllerAnimated();
    navigation->pushViewController(detail);
    EXPECT_EQ(
        journal,
        (std::vector<std::string>{
            "Root load", "Root willAppear", "Root didAppear",  //
            "Root willDisappear", "Detail load", "Detail willAppear", "Root didDisappear",
            "Detail didAppear",                                                                  //
            "Detail willDisappear", "Root willAppear", "Detail didDisappear", "Root didAppear",  //
            "Root willDisappear", "Detail willAppear", "Root didDisappear", "Detail didAppear"}));
    EXPECT_EQ(detail->navigationController(), navigation.get());
    navigation->popToRootViewControllerAnimated();
    EXPECT_EQ(navigation->popViewControllerAnimated(), nullptr) << "the root stays";
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

// The state holds the top screen's title and id, with the title of the screen below as back. A nav
// back action for that id pops, which leaves back null at the root.
TEST_F(ApplicationTest, TheStateShowsTheTopScreenWithItsBackButtonAndTheBrowserCanGoBack) {
    auto navigation = showRoot();
    navigation->pushViewController(std::make_shared<JournalScreen>("Detail", journal));
    auto state = application.state();
    EXPECT_EQ(state["navigation"]["title"], "Detail");
    EXPECT_EQ(state["navigation"]["back"], "Root");
    EXPECT_EQ(state["screen"]["id"], topId());
    std::string error;
    EXPECT_TRUE(
        application.handleAction({{"type", "nav"}, {"button", "back"}, {"screen", topId()}}, error))
        << error;
    EXPECT_EQ(application.state()["navigation"]["title"], "Root");
    EXPECT_TRUE(application.state()["navigation"]["back"].is_null());
}

// Hiding the back button both removes back from the state and makes the back action fail, so the
// stack keeps two screens.
TEST_F(ApplicationTest, AScreenThatHidesTheBackButtonCannotBeLeftBackwards) {
    auto navigation = showRoot();
    auto detail = std::make_shared<JournalScreen>("Detail", journal);
    detail->setHidesBackButton(true);
    navigation->pushViewController(detail);
    EXPECT_TRUE(application.state()["navigation"]["back"].is_null());
    std::string error;
    EXPECT_FALSE(application.handleAction(
        {{"type", "nav"}, {"button", "back"}, {"screen", topId()}}, error));
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

// Three kinds of action are refused: an id that matches no screen, a nav action while an alert is
// shown, and malformed actions (an array, a non-string type, an unknown type). Pressing the
// alert's button 0 dismisses it, and after that the same right-button action runs the Edit handler
// once.
TEST_F(ApplicationTest, ActionsForAGoneScreenOrBehindAnAlertAreRefused) {
    auto navigation = showRoot();
    int pressed = 0;
    navigation->topViewController().setRightButton(
        platform::ui::BarButtonItem{"Edit", [&] { ++pressed; }});
    const int root = topId();
    std::string error;
    EXPECT_FALSE(application.handleAction(
        {{"type", "nav"}, {"button", "right"}, {"screen", root + 1000}}, error));
    auto alert = std::make_shared<AlertView>("T", "M", std::vector<std::string>{"Ok"});
    alert->show();
    EXPECT_FALSE(
        application.handleAction({{"type", "nav"}, {"button", "right"}, {"screen", root}}, error));
    EXPECT_EQ(pressed, 0);
    EXPECT_TRUE(application.handleAction(
        {{"type", "alert"}, {"id", alert->identifier()}, {"button", 0}}, error));
    EXPECT_TRUE(
        application.handleAction({{"type", "nav"}, {"button", "right"}, {"screen", root}}, error))
        << error;
    EXPECT_EQ(pressed, 1);
    for (const auto& bad : {nlohmann::json::array(), nlohmann::json{{"type", 3}},
                            nlohmann::json{{"type", "teleport"}, {"screen", root}}}) {
        EXPECT_FALSE(application.handleAction(bad, error)) << bad.dump();
    }
}

// An alert with two buttons refuses index 2 and stays visible. texts fills the text fields before
// the delegate is called, so the delegate sees index 1 and Kayak. A sheet orders its buttons
// destructive first, then the others, then cancel: Delete is 0, Cancel is 3 and index 2 is Post. A
// shown sheet is listed in modals until it is answered.
TEST_F(ApplicationTest, AlertsCarryTypedTextToTheirDelegateAndSheetsNumberTheirButtons) {
    showRoot();
    auto answers = std::make_shared<Answers>();
    auto alert = std::make_shared<AlertView>("Name", "", std::vector<std::string>{"Cancel", "Save"},
                                             answers);
    alert->addTextField("name");
    alert->show();
    std::string error;
    EXPECT_FALSE(application.handleAction(
        {{"type", "alert"}, {"id", alert->identifier()}, {"button", 2}}, error));
    EXPECT_TRUE(alert->isVisible());
    EXPECT_TRUE(application.handleAction(
        {{"type", "alert"}, {"id", alert->identifier()}, {"button", 1}, {"texts", {"Kayak"}}},
        error));
    EXPECT_FALSE(alert->isVisible());

    auto sheet = std::make_shared<ActionSheet>("Share", answers, "Cancel", "Delete",
                                               std::vector<std::string>{"Mail", "Post"});
    EXPECT_EQ(sheet->buttons(), (std::vector<std::string>{"Delete", "Mail", "Post", "Cancel"}));
    EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
    EXPECT_EQ(sheet->cancelButtonIndex(), 3);
    sheet->show();
    EXPECT_EQ(application.state()["modals"][0]["kind"], "actionSheet");
    EXPECT_TRUE(application.handleAction(
        {{"type", "sheet"}, {"id", sheet->identifier()}, {"button", 2}}, error));
    EXPECT_EQ(answers->seen, (std::vector<std::string>{"alert 1 Kayak", "sheet 2"}));
    EXPECT_TRUE(application.state()["modals"].empty());
}

// https and mailto URLs are opened and recorded, while javascript and file URLs are refused and
// not recorded, which leaves two entries in openedURLs.
TEST_F(ApplicationTest, OnlyWebAndMailURLsAreHandedToTheBrowser) {
    struct Case {
        std::string url;
        bool opened;
    };
    for (const auto& c : std::vector<Case>{{"https://example.org/w/1", true},
                                           {"mailto:a@b.de", true},
                                           {"javascript:alert(1)", false},
                                           {"file:///etc/passwd", false}}) {
        EXPECT_EQ(application.openURL(c.url), c.opened) << c.url;
    }
    EXPECT_EQ(application.openedURLs().size(), 2u);
}

// count includes every accepted URL, 1000 here, but not the refused javascript one. The list keeps
// the newest kOpenedURLsKept with the oldest first, so its front is number 1000 - kOpenedURLsKept
// + 1 and its back is 1000. openedURLs is trimmed the same way.
TEST_F(ApplicationTest, TheStateKeepsOnlyTheNewestURLsWithTheCountOfAll) {
    EXPECT_EQ(application.state()["openedURLs"],
              (nlohmann::json{{"count", 0}, {"urls", nlohmann::json::array()}}));
    const int opened = 1000;
    for (int i = 1; i <= opened; ++i)
        application.openURL("https://example.org/" + std::to_string(i));
    application.openURL("javascript:void(0)");
    const auto urls = application.state()["openedURLs"];
    EXPECT_EQ(urls["count"], opened);
    ASSERT_EQ(urls["urls"].size(), Application::kOpenedURLsKept);
    EXPECT_EQ(urls["urls"].back(), "https://example.org/1000") << "the newest last";
    EXPECT_EQ(urls["urls"].front(),
              "https://example.org/" + std::to_string(opened - Application::kOpenedURLsKept + 1));
    EXPECT_EQ(application.openedURLs().size(), Application::kOpenedURLsKept);
}

// The first runUntilIdle flushes any publish already pending, and the counter is then reset. Two
// changes in one turn must not publish at once; they must publish together, once, when the loop
// runs.
TEST_F(ApplicationTest, ChangesReachTheDisplayListenerOncePerRunLoopTurn) {
    int published = 0;
    application.setDisplayListener([&] { ++published; });
    environment.loop().runUntilIdle();
    published = 0;
    application.setStatusBarHidden(true);
    application.setIdleTimerDisabled(true);
    EXPECT_EQ(published, 0);
    environment.loop().runUntilIdle();
    EXPECT_EQ(published, 1);
    EXPECT_EQ(application.state()["idleTimerDisabled"], true);
}

// Each recorded command carries the state at that moment. The text has the red fill set before
// saveGState and the shadow set after it, and the fill after restoreGState has no shadow. Of the
// five commands, the clip is at 1, the text at 2 and the fill rectangle at 4. toJson names each
// one by op and adds alignment and rectangle fields.
TEST(GraphicsContextTest, RecordsDrawingWithTheStateInForceAndRestoresIt) {
    platform::ui::GraphicsContext context;
    const platform::ui::Color red{1, 0, 0, 1};
    context.setFillColor(red);
    context.saveGState();
    context.setShadow(platform::ui::Shadow{platform::ui::Color::gray(1), {0, 1}});
    context.clipToRect({0, 0, 100, 20});
    context.drawText("12:04", {10, 2, 80, 16}, "DIN-Bold", 14, platform::ui::TextAlignment::center);
    context.restoreGState();
    context.fillRect({0, 20, 320, 1});
    context.restoreGState();  // unbalanced: ignored
    const auto& commands = context.commands();
    ASSERT_EQ(commands.size(), 5u);
    EXPECT_EQ(commands[2].kind, platform::ui::DrawCommand::Kind::text);
    EXPECT_EQ(commands[2].color, red);
    ASSERT_NE(commands[2].shadow, nullptr);
    EXPECT_EQ(commands[2].shadow->offset, (platform::ui::Point{0, 1}));
    EXPECT_EQ(commands[4].shadow, nullptr) << "the shadow ends with the restore";
    const auto list = context.toJson();
    EXPECT_EQ(list[2]["op"], "text");
    EXPECT_EQ(list[2]["align"], "center");
    EXPECT_EQ(list[1]["op"], "clip");
    EXPECT_EQ(list[4]["rect"]["width"], 320);
}

}  // namespace
