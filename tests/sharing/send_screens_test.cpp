/*
 * Exercises the send and share rows of an activity's details screen, the account menu and the
 * sharing settings screen against a fake training log service and fake social network servers. The
 * fixture points the service endpoint at the fake, installs social sharing and stores a recorded
 * run as the activity. showDetails mounts a DetailsScreen inside a navigation controller, and
 * DetailsScreen forwards lifecycle and row events to SMActivitySharingSections. FormDriver finds
 * rows by tag and taps, flips or types into them as a user would. The tests step the simulated
 * clock and pump the loop, so timers, uploads and alerts happen in a checked order.
 */
#include <gtest/gtest.h>

#include "data/sm_defaults.h"
#include "fake_training_log_service.h"
#include "forms/control_renders.h"
#include "forms/edit_text_render.h"
#include "recorded_run.h"
#include "service/service_settings.h"
#include "service/sharing_decisions.h"
#include "service/upload_flags.h"
#include "service/veltrano_menu_vc.h"
#include "sharing/activity_sharing_sections.h"
#include "sharing/sharing_keys.h"
#include "sharing/sharing_settings_vc.h"
#include "sharing/social_sharing.h"
#include "sharing_fixture.h"

namespace {

using platform::ui::Application;

constexpr const char* kUser = "runner";
constexpr const char* kPassword = "secret";

// The part of the details screen that is not ours: a form that hands its rows to the sections.
class DetailsScreen : public SMWidgetRenderVC {
  public:
    // The sections are given the screen itself, so their rows are added to this form.
    explicit DetailsScreen(std::shared_ptr<SMActivity> activity)
        : sections(*this, std::move(activity)) {}
    void viewDidLoad() override {
        SMWidgetRenderVC::viewDidLoad();
        // The sections add their rows after the base load, and the table is then reloaded to show
        // them.
        sections.addSections();
        reloadData();
    }
    // justSaved tells the sections whether this appearance follows saving the activity, which the
    // just-saved upload test depends on.
    void viewDidAppear() override { sections.screenDidAppear(justSaved); }
    void widgetValueSelected(SMWidget& widget) override { sections.widgetValueSelected(widget); }
    void widgetValueChanged(SMWidget& widget) override { sections.widgetValueChanged(widget); }

    SMActivitySharingSections sections;
    bool justSaved = false;
};

// Finds a row of a form by its tag and acts on it as the user would.
struct FormDriver {
    SMWidgetRenderVC& form;

    // Scans every section and row in order and returns the first row carrying the tag, or nullopt
    // when no row has it.
    std::optional<SMIndexPath> path(int tag) const {
        for (int section = 0; section < form.numberOfSections(); ++section) {
            for (int row = 0; row < form.numberOfRowsInSection(section); ++row) {
                if (form.getWidgetWithIndexPath({section, row})->tag() == tag)
                    return SMIndexPath{section, row};
            }
        }
        return std::nullopt;
    }
    // Gives nullptr when no row has the tag, which lets a test check that a row is hidden.
    std::shared_ptr<SMWidget> item(int tag) const {
        const auto found = path(tag);
        return found ? form.getWidgetWithIndexPath(*found) : nullptr;
    }
    // An ASSERT inside these helpers only returns from the helper, not from the calling test.
    void tap(int tag) {
        ASSERT_TRUE(path(tag)) << "no row " << tag;
        form.tapRow(*path(tag));
    }
    void flip(int tag) {
        ASSERT_TRUE(path(tag)) << "no row " << tag;
        // Only switch rows can be flipped; any other cell type fails the assertion.
        auto* cell = dynamic_cast<SMSmallSwitchRender*>(form.cellForRow(*path(tag)));
        ASSERT_NE(cell, nullptr);
        cell->switchFlipped();
    }
    void type(int tag, const std::string& text) {
        ASSERT_TRUE(path(tag)) << "no row " << tag;
        std::string error;
        // The text goes in as a "text" event, the same path as user input. A refusal fills error,
        // which is printed with the failure.
        ASSERT_TRUE(form.cellForRow(*path(tag))->handleEvent("text", {{"text", text}}, error))
            << error;
    }
};

class SendScreensTest : public testing_support::SharingFixture {
  protected:
    SendScreensTest() {
        // The service is constructed with kUser and kPassword as its account, and requests reach
        // it through this endpoint.
        defaults().setString(kServiceEndpointKey, service.url());
        installSocialSharing();
        // The activity is a recorded run stored for the current profile.
        activity = testing_support::storeRecordedRun(SMProfileDAO().getCurrentProfileWithError());
    }
    void showDetails(bool justSaved = false) {
        details = std::make_shared<DetailsScreen>(activity);
        details->justSaved = justSaved;
        navigation = std::make_shared<platform::ui::NavigationController>(details);
        Application::shared().setRootNavigationController(navigation);
    }
    // Waits until the sections' login test has reported, so later taps start from a known login
    // state.
    void answerLoginTest() {
        ASSERT_TRUE(pump([&] { return details->sections.flow()->loginStatus().has_value(); }));
    }
    std::shared_ptr<platform::ui::AlertView> alert() const {
        return Application::shared().frontAlert();
    }
    // "(none)" keeps a missing alert readable in failure output instead of dereferencing null.
    std::string alertText() const { return alert() ? alert()->message() : std::string("(none)"); }
    FormDriver detailsForm() { return FormDriver{*details}; }
    FormDriver topForm() {
        return FormDriver{dynamic_cast<SMWidgetRenderVC&>(navigation->topViewController())};
    }
    // Upload state is looked up by the activity's uuid.
    bool uploaded() const { return SMVeltrano::isActivityUploaded(activity->uuid()); }

    testing_support::FakeTrainingLogService service{kUser, kPassword};
    std::shared_ptr<SMActivity> activity;
    std::shared_ptr<DetailsScreen> details;
    std::shared_ptr<platform::ui::NavigationController> navigation;
};

TEST_F(SendScreensTest, TheSendButtonUploadsOnceAndTellsWhenItIsSent) {
    ASSERT_TRUE(SMVeltrano::setAccount(kUser, kPassword));
    showDetails();
    answerLoginTest();

    detailsForm().tap(SMActivitySharingSections::kSendTag);
    // At 0.49 s nothing shows, and the next 0.01 s reaches the 0.5 s delay before the sending
    // text.
    environment.loop().fastForwardBy(0.49);
    EXPECT_EQ(Application::shared().statusBarMessage(), "");
    environment.loop().fastForwardBy(0.01);
    EXPECT_EQ(Application::shared().statusBarMessage(), SMVeltranoSendFlow::kSendingText);
    ASSERT_TRUE(pump([&] { return uploaded(); }));
    EXPECT_EQ(alert(), nullptr) << "the sent message waits for its timer";
    // The extra 2.5 s covers the timer before the sent alert, which also clears the status bar.
    environment.loop().fastForwardBy(2.5);
    EXPECT_EQ(alertText(), SMVeltranoSendFlow::kSentMessage);
    EXPECT_EQ(Application::shared().statusBarMessage(), "");
    alert()->clickButtonAtIndex(0);
    EXPECT_TRUE(twitterServer.statuses().empty()) << "a send by the button shares nothing";

    // The activity is already uploaded now, so the tap shows the already-sent message instead of
    // calling the service again.
    detailsForm().tap(SMActivitySharingSections::kSendTag);
    EXPECT_EQ(alertText(), SMVeltranoSendFlow::kAlreadySentMessage);
    alert()->clickButtonAtIndex(0);
    ASSERT_EQ(service.calls().size(), 2u) << "the login test and one upload";
}

TEST_F(SendScreensTest, WithoutAnAccountTheSendLeadsToTheAccountMenuWithASendButton) {
    showDetails();
    answerLoginTest();
    detailsForm().tap(SMActivitySharingSections::kSendTag);
    EXPECT_EQ(alertText(), SMVeltranoSendFlow::kNoAccountMessage);
    // Button 1 of the no-account alert opens the account menu in its login state.
    alert()->clickButtonAtIndex(1);

    auto* menu = dynamic_cast<SMVeltranoMenuVC*>(&navigation->topViewController());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), SMVeltranoMenuVC::kLoginTitle);
    auto form = topForm();
    // Without a login, the menu has no auto-upload row.
    EXPECT_EQ(form.item(SMVeltranoMenuVC::kAutoUploadTag), nullptr);
    // The menu's own send button still refuses until a login succeeds.
    form.tap(SMVeltranoMenuVC::kSendTag);
    EXPECT_EQ(alertText(), SMVeltranoSendFlow::kNoAccountMessage);
    alert()->clickButtonAtIndex(0);

    form.type(SMVeltranoMenuVC::kUsernameTag, kUser);
    form.type(SMVeltranoMenuVC::kPasswordTag, kPassword);
    // Typing the user name and password makes the menu test the login, and the send is tried only
    // once that test reports success.
    ASSERT_TRUE(pump([&] { return menu->loginStatus() == true; }));
    form.tap(SMVeltranoMenuVC::kSendTag);
    environment.loop().fastForwardBy(2.0);
    ASSERT_TRUE(pump([&] { return uploaded(); }));
    // The 4 s after the upload cover the sent alert's timer, and clicking that alert pops back to
    // the details screen.
    environment.loop().fastForwardBy(4.0);
    EXPECT_EQ(alertText(), SMVeltranoSendFlow::kSentMessage);
    alert()->clickButtonAtIndex(0);
    EXPECT_EQ(&navigation->topViewController(), details.get()) << "back to the details";
    EXPECT_FALSE(defaults().boolForKey(kWorkoutSentSuccessfullyInAccountScreenKey))
        << "the details screen took the confirmation for its channel check";
    EXPECT_EQ(alert(), nullptr) << "no channel was picked";
}

TEST_F(SendScreensTest, SharingAnActivityNotSentYetSendsItAndPostsToThePickedNetwork) {
    ASSERT_TRUE(SMVeltrano::setAccount(kUser, kPassword));
    signInToTwitter();
    showDetails();
    answerLoginTest();

    // On an activity that is not yet uploaded, the network row asks to send first and offers
    // Cancel and Send.
    detailsForm().tap(SMActivitySharingSections::kTwitterTag);
    EXPECT_EQ(alertText(), SMVeltranoSendFlow::kShareNeedsSendMessage);
    EXPECT_EQ(alert()->buttons(), (std::vector<std::string>{"Cancel", "Send"}));
    // Send uploads with shortenUrls set to "1" and then posts a status built around the short
    // link.
    alert()->clickButtonAtIndex(1);
    ASSERT_TRUE(pump([&] { return twitterServer.statuses().size() == 1; }));
    EXPECT_EQ(twitterServer.statuses().front(),
              SMSocialSharing::twitterStatus("https://vl.to/a1b2"));
    EXPECT_TRUE(uploaded());
    EXPECT_EQ(service.calls().back().parameter("shortenUrls"), "1");
    environment.loop().fastForwardBy(4.0);
    EXPECT_EQ(alertText(), SMVeltranoSendFlow::kSentMessage);
    alert()->clickButtonAtIndex(0);
    EXPECT_EQ(alert(), nullptr) << "Twitter is usable: the channel check asks nothing";
    EXPECT_TRUE(graphServer.posts().empty());

    // The second network's row finds the activity uploaded but no sign-in, and button 1 leads to
    // the sharing settings.
    detailsForm().tap(SMActivitySharingSections::kFacebookTag);
    EXPECT_EQ(alertText(), sharing::kFacebookNeedsLogInMessage) << "uploaded, but not signed in";
    alert()->clickButtonAtIndex(1);
    EXPECT_NE(dynamic_cast<SMSharingSettingsVC*>(&navigation->topViewController()), nullptr);
}

TEST_F(SendScreensTest, TheShareSwitchNeedsAChannelSwitchedOn) {
    showDetails();
    // With no sharing channel on, the switch flips back off, the no-setup alert appears and the
    // share flag stays false.
    detailsForm().flip(SMActivitySharingSections::kShareSwitchTag);
    EXPECT_FALSE(detailsForm().item(SMActivitySharingSections::kShareSwitchTag)->on());
    EXPECT_EQ(alert()->title(),
              platform::localizedString(SMActivitySharingSections::kNoSetupTitleKey));
    alert()->clickButtonAtIndex(0);
    EXPECT_FALSE(activity->share());

    setPreference(SMDefaults::kEmailSharingOn, "1");
    // Moving the clock 60 s forward makes the update time differ from any earlier stamp, so
    // equality below proves the flip set it.
    environment.clock().advance(60);
    detailsForm().flip(SMActivitySharingSections::kShareSwitchTag);
    EXPECT_EQ(alert(), nullptr);
    EXPECT_TRUE(activity->share());
    EXPECT_EQ(activity->lastUpdatedTime(), environment.clock().now());
}

TEST_F(SendScreensTest, AJustSavedActivityIsUploadedWhenTheUserWantsIt) {
    // Both preference values run in one test, and each pass sets the account again and mounts a
    // fresh details screen marked as just saved.
    for (const char* wanted : {"0", "1"}) {
        SCOPED_TRACE(wanted);
        ASSERT_TRUE(SMVeltrano::setAccount(kUser, kPassword));
        setPreference(SMDefaults::kVeltranoSendActivitiesOn, wanted);
        showDetails(/*justSaved=*/true);
        answerLoginTest();
        settle();
        // The upload should happen only when the preference is "1".
        EXPECT_EQ(uploaded(), std::string(wanted) == "1");
    }
}

TEST_F(SendScreensTest, TheAutoUploadSwitchStaysOnOnlyForAGoodLogin) {
    struct Case {
        const char* password;
        bool staysOn;
        const char* messageKey;
    };
    // A wrong password must turn the switch back off with the fail message and store "0". The
    // right one keeps the switch on and stores "1".
    for (const auto& c : {Case{"wrong", false, SMVeltranoMenuVC::kAlertFailKey},
                          Case{kPassword, true, SMVeltranoMenuVC::kAlertSuccessKey}}) {
        SCOPED_TRACE(c.password);
        ASSERT_TRUE(SMVeltrano::setAccount(kUser, c.password));
        auto menu = std::make_shared<SMVeltranoMenuVC>();
        navigation = std::make_shared<platform::ui::NavigationController>(menu);
        Application::shared().setRootNavigationController(navigation);
        FormDriver form{*menu};
        form.flip(SMVeltranoMenuVC::kAutoUploadTag);
        // Flipping the switch starts a login test, and its result arrives as an alert.
        ASSERT_TRUE(pump([&] { return alert() != nullptr; }));
        EXPECT_EQ(alert()->message(), platform::localizedString(c.messageKey));
        alert()->clickButtonAtIndex(0);
        EXPECT_EQ(form.item(SMVeltranoMenuVC::kAutoUploadTag)->on(), c.staysOn);
        EXPECT_EQ(voice::currentProfilePreference(SMDefaults::kVeltranoSendActivitiesOn),
                  c.staysOn ? "1" : "0");
    }
    // While the good login holds, the account cannot be edited.
    FormDriver form{dynamic_cast<SMWidgetRenderVC&>(navigation->topViewController())};
    // The navigation still holds the menu from the good-login pass, so the typed name is ignored
    // and the preference stays "1".
    form.type(SMVeltranoMenuVC::kUsernameTag, "someone else");
    EXPECT_EQ(form.item(SMVeltranoMenuVC::kUsernameTag)->value(), kUser);
    EXPECT_EQ(voice::currentProfilePreference(SMDefaults::kVeltranoSendActivitiesOn), "1");
}

TEST_F(SendScreensTest, SharingSettingsSignInAndGuardTheChannelSwitches) {
    auto settings = std::make_shared<SMSharingSettingsVC>();
    navigation = std::make_shared<platform::ui::NavigationController>(settings);
    Application::shared().setRootNavigationController(navigation);
    FormDriver form{*settings};

    // Without the send-activities preference, turning on the network switch is refused and nothing
    // is stored. value_or covers a preference that was never written.
    form.flip(SMSharingSettingsVC::kTwitterSwitchTag);
    EXPECT_EQ(alertText(), sharing::kNeedsVeltranoSignInMessage);
    alert()->clickButtonAtIndex(0);
    EXPECT_FALSE(form.item(SMSharingSettingsVC::kTwitterSwitchTag)->on());
    EXPECT_EQ(voice::currentProfilePreference(SMDefaults::kTwitterSharingOauthOn).value_or("0"),
              "0");

    // Once activities are sent, the switch turns on without asking.
    setPreference(SMDefaults::kVeltranoSendActivitiesOn, "1");
    form.flip(SMSharingSettingsVC::kTwitterSwitchTag);
    EXPECT_EQ(alert(), nullptr);
    EXPECT_EQ(voice::currentProfilePreference(SMDefaults::kTwitterSharingOauthOn), "1");

    // Typing an address saves it straight into the profile preference.
    form.type(SMSharingSettingsVC::kAddress2Tag, "friend@example.org");
    EXPECT_EQ(voice::currentProfilePreference(SMDefaults::kEmailSharingAddress2),
              "friend@example.org");

    // Signing in pushes a waiting screen and opens the network's sign-in page, which
    // followSignInPage walks through from the last opened URL.
    form.tap(SMSharingSettingsVC::kTwitterSignTag);
    ASSERT_TRUE(pump([&] { return navigation->viewControllers().size() == 2; }))
        << "the waiting screen";
    testing_support::followSignInPage(lastOpenedURL());
    // Polls until the row reads sign out; item scans the rows on every call, so it also finds a
    // rebuilt row.
    ASSERT_TRUE(pump([&] {
        return FormDriver{*settings}.item(SMSharingSettingsVC::kTwitterSignTag)->mainLabel() ==
               platform::localizedString(SMSharingSettingsVC::kSignOutKey);
    }));
    EXPECT_EQ(navigation->viewControllers().size(), 1u) << "the waiting screen has gone";
    EXPECT_EQ(FormDriver{*settings}.item(SMSharingSettingsVC::kTwitterSignTag)->mainLabel(),
              platform::localizedString(SMSharingSettingsVC::kSignOutKey));
    // The sub-label shows the signed-in screen name after an @.
    EXPECT_EQ(FormDriver{*settings}.item(SMSharingSettingsVC::kTwitterSignTag)->subLabel(),
              std::string("@") + testing_support::OAuth1Server::kScreenName);
}

}  // namespace
