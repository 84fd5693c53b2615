// A program that serves the music view of the recording screen for the browser tests, over a
// music server of its own (MPD with the test library and a silent output), with the music
// settings one press away. With --no-server the server is looked for where none listens, to show
// what the user sees then.
//
//   music_harness [--no-server]    prints "Music is at URL" and serves until SIGTERM
#include <cstdlib>
#include <iostream>
#include <string>

#include "../dashboard/music_server.h"
#include "dashboard/filled_panel_view.h"
#include "dashboard/music_dashboard_vc.h"
#include "data/activity_dao.h"
#include "data/profile_dao.h"
#include "data/sm_defaults.h"
#include "platform/environment.h"
#include "platform/interrupt_signals.h"
#include "platform/mpd_music_player.h"
#include "platform/paths.h"
#include "platform/system_environment.h"
#include "platform/test_environment.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/ui_server.h"
#include "recording/activity_recorder.h"
#include "settings/music_vc.h"

namespace {

using namespace platform::ui;

// The music content as the recording screen shows it, on the dashboard's dark ground.
class MusicScreen : public ViewController {
  public:
    explicit MusicScreen(std::shared_ptr<SMActivityRecorder> recorder)
        : recorder_(std::move(recorder)) {
        setTitle("Music");
    }

    void viewDidLoad() override {
        auto ground =
            std::make_shared<SMFilledPanelView>(Rect{0, 64, 320, 416}, Color{0.03, 0.035, 0.04, 1});
        ground->setAnchor(Anchor::fill);
        addSubview(ground);
        music_ = SMMusicDashboardVC::initWithActivityRecorder(recorder_);
        for (const auto& view : music_->views()) addSubview(view);
        setRightButton(BarButtonItem{
            "Settings",
            [this] { navigationController()->pushViewController(std::make_shared<SMMusicVC>()); }});
    }

  private:
    std::shared_ptr<SMActivityRecorder> recorder_;
    std::shared_ptr<SMMusicDashboardVC> music_;
};

}  // namespace

int main(int argc, char** argv) {
    const bool withServer = !(argc > 1 && std::string(argv[1]) == "--no-server");
    quenta_test::MusicServer server;
    if (withServer) server.start();

    auto environment =
        platform::makeSystemEnvironment(platform::makeTemporaryDirectory("quenta-music"));
    platform::Environment::install(environment);
    // Without a server, a port that nothing listens on.
    environment->defaults->setString(platform::kMusicServerAddressKey,
                                     withServer ? server.address() : "127.0.0.1:9");
    auto loop = std::dynamic_pointer_cast<platform::SystemRunLoop>(environment->runLoop);

    auto profile = SMProfileDAO().createProfileWithError();
    SMDefaults::loadProfileWithDefaults(profile);
    const auto type = SMActivityDAO().getActivityTypesListWithProfile(profile).front();
    auto recorder =
        SMActivityRecorder::initWithActivityConfig(SMActivityConfiguration(type, nullptr));

    auto& application = Application::shared();
    application.setRootNavigationController(
        std::make_shared<NavigationController>(std::make_shared<MusicScreen>(recorder)));
    UiServer ui(*loop, {"127.0.0.1", 0, platform::webDirectory(), platform::nodeModulesDirectory()},
                [&application](const nlohmann::json& action) {
                    std::string error;
                    const bool ok = application.handleAction(action, error);
                    return nlohmann::json{{"ok", ok}, {"error", error}};
                });
    std::string error;
    if (!ui.start(error)) {
        std::cerr << "music_harness: " << error << "\n";
        return 1;
    }
    application.setDisplayListener([&ui, &application] { ui.publish(application.state()); });
    // Ended by a signal, the program still stops its music server on the way out.
    platform::InterruptSignals signals(loop, [&loop](int) { loop->stop(); });
    std::cout << "Music is at " << ui.url() << "\n" << std::flush;
    loop->run();
    application.setDisplayListener(nullptr);
    application.setRootNavigationController(nullptr);
    recorder->killTimers();
    return 0;
}
