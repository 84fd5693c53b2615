// The route map of the newest activity of a data directory, served for the browser tests and for
// looking at. Tiles come from the chosen map source through the same tile addresses `quenta ui`
// serves. `maps_gallery quenta WORDS...` runs `quenta WORDS...`, so that a flow prepares its data
// directory with the very program it looks at. Usage:
//   maps_gallery --data-dir DIR [--listen ADDRESS:PORT] [other common options of quenta]
//   maps_gallery quenta WORDS...
#include <iostream>

#include "cli/arguments.h"
#include "cli/command.h"
#include "cli/session.h"
#include "data/activity_dao.h"
#include "data/profile_dao.h"
#include "maps/map_kit_vc.h"
#include "maps/shared_tile_service.h"
#include "maps/tile_route.h"
#include "platform/paths.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/ui_server.h"

int main(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    if (!words.empty() && words.front() == "quenta")
        return cli::runQuenta({words.begin() + 1, words.end()}, {std::cin, std::cout, std::cerr});
    cli::Arguments arguments(std::move(words));
    const auto listen = arguments.value("--listen").value_or("127.0.0.1:8091");
    cli::Session session(arguments, std::cerr);
    if (!session.ok()) return 1;
    const auto colon = listen.rfind(':');
    if (colon == std::string::npos) {
        std::cerr << "maps_gallery: --listen takes ADDRESS:PORT\n";
        return 2;
    }
    auto loop = std::dynamic_pointer_cast<platform::SystemRunLoop>(session.environment().runLoop);
    if (!loop) return 1;

    std::shared_ptr<SMActivity> newest;
    if (auto profile = SMProfileDAO().getCurrentProfileWithError()) {
        const auto activities = SMActivityDAO().getActivitiesListWithProfile(profile, false);
        if (!activities.empty()) newest = activities.front();
    }
    auto& application = platform::ui::Application::shared();
    application.setRootNavigationController(std::make_shared<platform::ui::NavigationController>(
        SMMapKitVC::initVCWithActivity(newest)));

    platform::ui::UiServer server(*loop,
                                  {listen.substr(0, colon), std::atoi(listen.c_str() + colon + 1),
                                   platform::webDirectory(), platform::nodeModulesDirectory()},
                                  [&application](const nlohmann::json& action) {
                                      std::string error;
                                      const bool ok = application.handleAction(action, error);
                                      return nlohmann::json{{"ok", ok}, {"error", error}};
                                  });
    if (const auto tiles = sharedTileService()) installTileRoute(server, tiles);
    std::string error;
    if (!server.start(error)) {
        std::cerr << "maps_gallery: " << error << "\n";
        return 1;
    }
    application.setDisplayListener(
        [&server, &application] { server.publish(application.state()); });
    std::cout << "Maps gallery is at " << server.url() << "\n" << std::flush;
    loop->run();
    application.setDisplayListener(nullptr);
    return 0;
}
