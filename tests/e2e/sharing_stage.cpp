// A program that stages the sending and sharing of one stored activity for the browser tests:
// the training-log service, Twitter and Facebook run as local servers (those of the sharing
// tests), the store holds one recorded run, and the screen in front shows the activity with its
// send and share sections; "Settings" leads to the sharing settings.
//
//   sharing_stage [--listen ADDRESS:PORT]    prints "Sharing stage is at URL" and serves until killed
#include <cstdlib>
#include <iostream>

#include "data/profile_dao.h"
#include "fake_training_log_service.h"
#include "platform/environment.h"
#include "platform/paths.h"
#include "platform/system_environment.h"
#include "platform/test_environment.h"
#include "platform/ui/application.h"
#include "platform/ui/ui_server.h"
#include "recorded_run.h"
#include "service/service_settings.h"
#include "sharing/activity_sharing_sections.h"
#include "sharing/email_sharing.h"
#include "sharing/sharing_keys.h"
#include "sharing/sharing_settings_vc.h"
#include "sharing/social_sharing.h"
#include "social_network_servers.h"

namespace {

using namespace platform::ui;
using nlohmann::json;

// Stands where the activity details screen will put the sections: the activity's name, then
// the send and share sections.
class StageScreen : public SMWidgetRenderVC {
  public:
    // The title and the "Settings" right button are set through widgetTableParms in the
    // constructor, before the view loads; a press on that button arrives in rightButtonPressed.
    // sections_ is built from the constructor's activity argument and this screen, and it supplies
    // the send and share sections later.
    explicit StageScreen(std::shared_ptr<SMActivity> activity)
        : activity_(activity), sections_(*this, activity) {
        widgetTableParms().title = "Activity";
        widgetTableParms().rightButtonEnabled = true;
        widgetTableParms().rightButtonTxt = "Settings";
    }
    // Section 0 always holds a single row with the activity's label, or "Run" when the activity
    // has none. The row is not touchable and has no accessory, so it only names the run. The
    // sharing sections object then appends its sections after it, and reloadData shows the whole
    // table.
    void viewDidLoad() override {
        SMWidgetRenderVC::viewDidLoad();
        auto name = std::make_shared<SMWidgetSection>(0);
        name->setSectionHeaderTxt("Activity");
        auto row = SMWidget::initWithType(kWidgetSmallSelect);
        row->setMainLabel(activity_->label().value_or("Run"));
        row->setIsTouchEnabled(false);
        row->setDisableAccessory(true);
        name->widgetArray() = {row};
        widgetSectionsArray() = {name};
        sections_.addSections();
        reloadData();
    }
    void viewWillAppear() override {
        SMWidgetRenderVC::viewWillAppear();
        // The isViewLoaded guard means this runs only once viewDidLoad has put the name section at
        // index 0. resize(1) then keeps just that section, and the send and share sections are
        // built again, so a change made on the settings screen shows when the user comes back.
        if (isViewLoaded()) {
            widgetSectionsArray().resize(1);
            sections_.addSections();
            reloadData();
        }
    }
    void viewDidAppear() override { sections_.screenDidAppear(false); }
    // Selections and value changes go to the sharing sections object, which owns the send and
    // share rows. The name row is not touchable, so it sends none.
    void widgetValueSelected(SMWidget& widget) override { sections_.widgetValueSelected(widget); }
    void widgetValueChanged(SMWidget& widget) override { sections_.widgetValueChanged(widget); }
    void rightButtonPressed() override {
        navigationController()->pushViewController(std::make_shared<SMSharingSettingsVC>());
    }

  private:
    std::shared_ptr<SMActivity> activity_;
    SMActivitySharingSections sections_;
};

}  // namespace

int main(int argc, char** argv) {
    std::string host = "127.0.0.1";
    int port = 8091;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string value = argv[i + 1];
        const auto colon = value.rfind(':');
        if (std::string(argv[i]) != "--listen" || colon == std::string::npos) {
            std::cerr << "usage: sharing_stage [--listen ADDRESS:PORT]\n";
            return 2;
        }
        host = value.substr(0, colon);
        port = std::atoi(value.c_str() + colon + 1);
    }
    // A new temporary directory holds the store and the settings, so each run starts from an empty
    // store.
    auto environment =
        platform::makeSystemEnvironment(platform::makeTemporaryDirectory("quenta-sharing-stage"));
    platform::Environment::install(environment);
    auto loop = std::dynamic_pointer_cast<platform::SystemRunLoop>(environment->runLoop);

    // The three servers live until main returns. The endpoint setting sends the training-log
    // client to the fake service, which accepts the given user name and password.
    testing_support::FakeTrainingLogService service{"runner", "secret"};
    testing_support::OAuth1Server twitter;
    testing_support::OAuth2GraphServer facebook;
    environment->defaults->setString(kServiceEndpointKey, service.url());
    twitter.useForTwitter();
    facebook.useForFacebook();
    installSocialSharing();
    // The new profile is saved before storeRecordedRun, so the stored run belongs to a profile
    // that is already in the store.
    auto profile = SMProfileDAO().createProfileWithError();
    SMProfileDAO().saveUpdates();
    auto activity = testing_support::storeRecordedRun(profile);
    // The notification's object should hold the link as a string. The pointer form of any_cast
    // returns null for anything else, and an empty string is offered then.
    const auto emailOffer = environment->notifications->addObserver(
        sharing::kShowEmailScreenNotification, [](const platform::Notification& note) {
            const auto* link = std::any_cast<std::string>(&note.object);
            SMEmailSharing::shared().offer(link ? *link : std::string());
        });

    auto& application = Application::shared();
    application.setRootNavigationController(
        std::make_shared<NavigationController>(std::make_shared<StageScreen>(activity)));
    // Each browser action goes to the application, and the reply is always {"ok", "error"}; error
    // stays empty when the action succeeds.
    UiServer server(*loop, {host, port, platform::webDirectory(), platform::nodeModulesDirectory()},
                    [&application](const json& action) {
                        std::string error;
                        const bool ok = application.handleAction(action, error);
                        return json{{"ok", ok}, {"error", error}};
                    });
    std::string error;
    if (!server.start(error)) {
        std::cerr << "sharing_stage: " << error << "\n";
        return 1;
    }
    // Every redisplay publishes the application's whole state to the browser.
    application.setDisplayListener([&server, &application] { server.publish(application.state()); });
    std::cout << "Sharing stage is at " << server.url() << "\n" << std::flush;
    loop->run();
    return 0;
}
