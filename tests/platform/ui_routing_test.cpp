/*
 * Checks how the shared Application routes JSON actions. View events reach only visible views of
 * the screen in front, and nav buttons work only for the front screen. Presented navigation stacks
 * cover the root stack and hand control back when dismissed, while appearance hooks fire in a
 * fixed order. Screen writes its hooks into a journal the fixture owns so tests can compare their
 * order, and PokeView counts the pokes it accepts. Each test starts from SetUp, which installs a
 * fresh root stack holding Root with one PokeView and then empties the journal.
 */
#include <gtest/gtest.h>

#include "platform/test_environment.h"
#include "platform/ui/application.h"
#include "platform/ui/message_view_controller.h"

namespace {

using platform::ui::AlertView;
using platform::ui::Application;
using platform::ui::NavigationController;
using platform::ui::View;
using platform::ui::ViewController;

// A view that counts the "poke" events it takes, after running `onPoke`.
class PokeView : public View {
  public:
    PokeView() : View("poke", {0, 0, 10, 10}) {}
    int pokes = 0;
    std::function<void()> onPoke;
    // onPoke runs before the count goes up, so a callback that tears the view down still leaves
    // the view alive for the increment. Any other event goes to View::handleEvent, which the tests
    // expect to refuse "squeeze".
    bool handleEvent(const std::string& event, const nlohmann::json& action,
                     std::string& error) override {
        if (event != "poke") return View::handleEvent(event, action, error);
        if (onPoke) onPoke();
        ++pokes;
        return true;
    }
};

// A screen that writes its lifecycle into a shared journal.
class Screen : public ViewController {
  public:
    // The journal is held by reference and must outlive the screen. The title set here is what the
    // state shows as the navigation title, and as the back label of a screen pushed above this
    // one.
    Screen(std::string name, std::vector<std::string>& journal, bool landscape = false)
        : name_(std::move(name)), journal_(journal), landscape_(landscape) {
        setTitle(name_);
    }
    void viewWillAppear() override { journal_.push_back(name_ + " willAppear"); }
    void viewDidAppear() override { journal_.push_back(name_ + " didAppear"); }
    void viewWillDisappear() override { journal_.push_back(name_ + " willDisappear"); }
    void viewDidDisappear() override { journal_.push_back(name_ + " didDisappear"); }
    // This sets the orientation the state reports while this screen is in front.
    bool prefersLandscape() const override { return landscape_; }

  private:
    std::string name_;
    std::vector<std::string>& journal_;
    bool landscape_;
};

class RoutingTest : public ::testing::Test {
  protected:
    platform::TestEnvironment environment;
    // One Application serves the process; each test's SetUp replaces its root stack.
    Application& application = Application::shared();
    // journal is declared before root, so it exists when Root binds its reference to it.
    std::vector<std::string> journal;
    std::shared_ptr<Screen> root = std::make_shared<Screen>("Root", journal);
    std::shared_ptr<PokeView> view = std::make_shared<PokeView>();

    // The view is added before the stack is installed. The journal is cleared afterwards, so hooks
    // written during set-up do not show in the tests.
    void SetUp() override {
        root->addSubview(view);
        application.setRootNavigationController(std::make_shared<NavigationController>(root));
        journal.clear();
    }

    static nlohmann::json poke(int screen, int viewId) {
        return {{"type", "view"}, {"screen", screen}, {"view", viewId}, {"event", "poke"}};
    }
    // Replaces one field of an action, to build the malformed variants of a good one.
    static nlohmann::json with(nlohmann::json action, const char* key, nlohmann::json value) {
        action[key] = std::move(value);
        return action;
    }
    bool act(const nlohmann::json& action) {
        error.clear();
        return application.handleAction(action, error);
    }
    // Presents a new one-screen stack over whatever is in front and returns it, so tests can push
    // on it or dismiss it.
    std::shared_ptr<NavigationController> present(const std::string& name, bool landscape = false) {
        auto navigation = std::make_shared<NavigationController>(
            std::make_shared<Screen>(name, journal, landscape));
        application.presentNavigationController(navigation);
        return navigation;
    }
    std::string error;
};

// Only the first case may apply. Every other case must be refused with a message and leave the
// count unchanged, which expected tracks.
TEST_F(RoutingTest, AViewEventReachesTheViewOfTheScreenShownAndNothingElse) {
    const auto hidden = std::make_shared<PokeView>();
    hidden->setHidden(true);
    root->addSubview(hidden);
    const int screen = root->identifier();
    struct Case {
        std::string name;
        nlohmann::json action;
        bool applied;
    };
    // 4294967296 is 2^32, so an id cut down to 32 bits would wrap back to the view's own id;
    // refusing it shows the id is not narrowed. The fractional id must be refused, not rounded.
    const std::vector<Case> cases = {
        {"good", poke(screen, view->identifier()), true},
        {"stale screen", poke(screen + 1000, view->identifier()), false},
        {"no screen", {{"type", "view"}, {"view", view->identifier()}, {"event", "poke"}}, false},
        {"unknown view", poke(screen, view->identifier() + 1000), false},
        {"hidden view", poke(screen, hidden->identifier()), false},
        {"view id as text", with(poke(screen, 0), "view", std::to_string(view->identifier())),
         false},
        {"view id beyond int", with(poke(screen, 0), "view", 4294967296LL + view->identifier()),
         false},
        {"view id fractional", with(poke(screen, 0), "view", view->identifier() + 0.5), false},
        {"unknown event", with(poke(screen, view->identifier()), "event", "squeeze"), false},
        {"event not text", with(poke(screen, view->identifier()), "event", 7), false},
        {"screen id as text",
         with(poke(screen, view->identifier()), "screen", std::to_string(screen)), false},
    };
    int expected = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(act(c.action), c.applied) << c.name << ": " << error;
        EXPECT_EQ(error.empty(), c.applied) << c.name;
        if (c.applied) ++expected;
        EXPECT_EQ(view->pokes, expected) << c.name;
    }
    // Even when addressed by its own id, the hidden view took nothing.
    EXPECT_EQ(hidden->pokes, 0);
}

TEST_F(RoutingTest, NoViewEventWhileAnAlertIsInFront) {
    auto alert = std::make_shared<AlertView>("T", "M", std::vector<std::string>{"Ok"});
    // While the alert is in front, even a well-formed poke is refused; after dismiss, the same
    // action applies.
    alert->show();
    EXPECT_FALSE(act(poke(root->identifier(), view->identifier())));
    EXPECT_EQ(view->pokes, 0);
    alert->dismiss();
    EXPECT_TRUE(act(poke(root->identifier(), view->identifier()))) << error;
    EXPECT_EQ(view->pokes, 1);
}

// The callback removes the view from its screen and pops that screen. The test drops its own
// references first, so during the event only the stack and the routing hold them. The ++pokes that
// runs after onPoke needs the view still alive.
TEST_F(RoutingTest, AViewThatTakesItselfAndItsScreenAwayLivesUntilItsEventIsDone) {
    auto navigation = application.rootNavigationController();
    auto detail = std::make_shared<Screen>("Detail", journal);
    navigation->pushViewController(detail);
    auto leaving = std::make_shared<PokeView>();
    const std::weak_ptr<PokeView> watch = leaving;
    // Capturing weak pointers keeps the lambda, which the view owns, from holding the view or the
    // screen alive.
    leaving->onPoke = [navigation, screen = std::weak_ptr<Screen>(detail), watch] {
        if (auto shown = screen.lock()) shown->removeSubview(watch.lock().get());
        navigation->popViewControllerAnimated();
    };
    detail->addSubview(leaving);
    const auto action = poke(detail->identifier(), leaving->identifier());
    detail.reset();
    leaving.reset();
    EXPECT_TRUE(act(action)) << error;
    // Once the action returns nothing keeps the view, so the routing held it only for the event.
    EXPECT_TRUE(watch.expired()) << "gone once the event was done";
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(RoutingTest, APresentedScreenCoversTheStackWithItsOwnBarAndTakesTheActions) {
    auto sheet = present("Sheet");
    const int sheetScreen = sheet->topViewController().identifier();
    // The hooks interleave: first the old screen's will and the new one's will, then the old one's
    // did and the new one's did.
    EXPECT_EQ(journal, (std::vector<std::string>{"Root willDisappear", "Sheet willAppear",
                                                 "Root didDisappear", "Sheet didAppear"}));
    const auto state = application.state();
    // The root stack is still described under screen, and presented stacks are listed separately.
    EXPECT_EQ(state["screen"]["id"], root->identifier()) << "the stack below stays described";
    ASSERT_EQ(state["presented"].size(), 1u);
    EXPECT_EQ(state["presented"][0]["navigation"]["title"], "Sheet");
    EXPECT_EQ(state["presented"][0]["navigation"]["depth"], 1);
    EXPECT_EQ(state["presented"][0]["screen"]["id"], sheetScreen);

    // Root is covered, so its view takes no event.
    EXPECT_FALSE(act(poke(root->identifier(), view->identifier()))) << "covered";
    int done = 0;
    sheet->topViewController().setRightButton(platform::ui::BarButtonItem{"Done", [&] { ++done; }});
    // A nav button on the covered root is refused, while the same button on the sheet's screen
    // runs its action.
    EXPECT_FALSE(act({{"type", "nav"}, {"screen", root->identifier()}, {"button", "right"}}));
    EXPECT_TRUE(act({{"type", "nav"}, {"screen", sheetScreen}, {"button", "right"}})) << error;
    EXPECT_EQ(done, 1);
    const auto sheetView = std::make_shared<PokeView>();
    sheet->topViewController().addSubview(sheetView);
    EXPECT_TRUE(act(poke(sheetScreen, sheetView->identifier()))) << error;
    EXPECT_EQ(sheetView->pokes, 1);

    // A push on the presented stack goes back with its own back button.
    sheet->pushViewController(std::make_shared<Screen>("Sheet detail", journal));
    // The pushed screen's back label is the title of the screen below it on the presented stack.
    EXPECT_EQ(application.state()["presented"][0]["navigation"]["back"], "Sheet");
    EXPECT_TRUE(act(
        {{"type", "nav"}, {"screen", sheet->topViewController().identifier()}, {"button", "back"}}))
        << error;
    EXPECT_EQ(sheet->viewControllers().size(), 1u);
}

TEST_F(RoutingTest, DismissalGivesTheActionsAndTheHooksBackToTheScreenBelow) {
    auto first = present("First");
    auto second = present("Second");
    // The stack presented last is the one in front.
    EXPECT_EQ(application.frontNavigationController(), second.get());
    journal.clear();
    application.dismissNavigationController(second.get());
    // Dismissing the front stack shows the one under it, which gets the appear hooks.
    EXPECT_EQ(journal, (std::vector<std::string>{"Second willDisappear", "First willAppear",
                                                 "Second didDisappear", "First didAppear"}));
    EXPECT_EQ(application.state()["presented"].size(), 1u);
    // Actions addressed to the dismissed stack's screen are refused.
    EXPECT_FALSE(act(poke(second->topViewController().identifier(), 1)));

    // Dismissing a stack takes the ones presented over it too.
    present("Third");
    journal.clear();
    // Dismissing First also takes Third, which was presented above it. Only Third and Root get
    // hooks, because First was covered and is never shown again.
    application.dismissNavigationController(first.get());
    EXPECT_EQ(journal, (std::vector<std::string>{"Third willDisappear", "Root willAppear",
                                                 "Third didDisappear", "Root didAppear"}));
    EXPECT_TRUE(application.presentedNavigationControllers().empty());
    EXPECT_TRUE(application.state()["presented"].empty());
    EXPECT_TRUE(act(poke(root->identifier(), view->identifier()))) << error;
    // Dismissing a stack that is no longer presented changes nothing, and the root stack is in
    // front again.
    application.dismissNavigationController(first.get());  // no longer presented: ignored
    EXPECT_EQ(application.frontNavigationController(), application.rootNavigationController());
}

TEST_F(RoutingTest, ACoveredStackChangesWithoutHooksAndItsTopScreenAppearsOnDismissal) {
    auto sheet = present("Sheet");
    journal.clear();
    // The push goes to a covered stack, so no hooks run.
    application.rootNavigationController()->pushViewController(
        std::make_shared<Screen>("Below", journal));
    EXPECT_TRUE(journal.empty()) << "nothing came into view";
    EXPECT_FALSE(application.rootNavigationController()->isVisible());
    EXPECT_TRUE(sheet->isVisible());
    application.dismissNavigationController(sheet.get());
    // On dismissal the pushed "Below", now the top of the root stack, is what appears, not Root.
    EXPECT_EQ(journal, (std::vector<std::string>{"Sheet willDisappear", "Below willAppear",
                                                 "Sheet didDisappear", "Below didAppear"}));
}

// Orientation follows prefersLandscape of the top screen of the stack in front. It is landscape
// for Graph and portrait for Upright pushed over it. It goes back to landscape when Upright is
// popped, and to portrait once the stack is dismissed.
TEST_F(RoutingTest, TheOrientationFollowsTheScreenInFront) {
    EXPECT_EQ(application.state()["orientation"], "portrait");
    auto wide = present("Graph", true);
    EXPECT_EQ(application.state()["orientation"], "landscape");
    wide->pushViewController(std::make_shared<Screen>("Upright", journal));
    EXPECT_EQ(application.state()["orientation"], "portrait");
    wide->popViewControllerAnimated();
    EXPECT_EQ(application.state()["orientation"], "landscape");
    application.dismissNavigationController(wide.get());
    EXPECT_EQ(application.state()["orientation"], "portrait");
}

TEST_F(RoutingTest, AMessageScreenSaysWhatIsComing) {
    auto message = std::make_shared<platform::ui::MessageViewController>("Maps", "Maps come soon.");
    application.rootNavigationController()->pushViewController(message);
    const auto state = application.state();
    EXPECT_EQ(state["navigation"]["title"], "Maps");
    EXPECT_EQ(
        state["screen"]["content"],
        (nlohmann::json{{"kind", "message"}, {"title", "Maps"}, {"text", "Maps come soon."}}));
    // A message screen refuses a screen "tap" action.
    EXPECT_FALSE(act({{"type", "screen"}, {"screen", message->identifier()}, {"op", "tap"}}));
}

// Subviews are listed in the order they were added, each with its own id. top is the default
// anchor, since view never set one.
TEST_F(RoutingTest, EveryViewHasItsOwnIdentityAndAnAnchor) {
    const auto other = std::make_shared<PokeView>();
    other->setAnchor(platform::ui::Anchor::bottom);
    root->addSubview(other);
    const auto subviews = application.state()["screen"]["subviews"];
    ASSERT_EQ(subviews.size(), 2u);
    EXPECT_EQ(subviews[0]["id"], view->identifier());
    EXPECT_EQ(subviews[0]["anchor"], "top");
    EXPECT_EQ(subviews[1]["id"], other->identifier());
    EXPECT_EQ(subviews[1]["anchor"], "bottom");
    EXPECT_NE(view->identifier(), other->identifier());
    EXPECT_NE(view->identifier(), root->identifier());
    // Changing the frame leaves the id unchanged.
    view->setFrame({0, 10, 20, 30});
    EXPECT_EQ(application.state()["screen"]["subviews"][0]["id"], view->identifier())
        << "stable across changes";
}

}  // namespace
