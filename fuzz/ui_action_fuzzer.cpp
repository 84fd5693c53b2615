// Feeds arbitrary action messages, one JSON text a line, to the whole application as the UI
// server hands them on: launched afresh on manual time (with a profile, showing the launch
// screen, or without one, showing the registration), each action applied and the clock moved,
// then the screen state published to a state feed as a browser would receive it. An action must
// be applied or refused with a reason, and the state must always publish. A message that leaves
// out the screen or alert it is for is aimed at the one in front, so that the fuzzer reaches the
// screens' own handling instead of stopping at a wrong number.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "app/quenta_app_delegate.h"
#include "data/profile_dao.h"
#include "data/sm_defaults.h"
#include "platform/background_thread.h"
#include "platform/test_environment.h"
#include "platform/ui/application.h"
#include "platform/ui/state_feed.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

void aimAtTheFront(nlohmann::json& action, const platform::ui::Application& application) {
    if (!action.contains("screen")) {
        if (const auto* front = application.frontNavigationController())
            action["screen"] = front->topViewController().identifier();
    }
    if (!action.contains("id")) {
        if (const auto alert = application.frontAlert()) {
            action["id"] = alert->identifier();
        } else if (const auto sheet = application.frontActionSheet()) {
            action["id"] = sheet->identifier();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    platform::TestEnvironment environment;
    if (data[0] % 2 == 1) {
        auto profile = SMProfileDAO().createProfileWithError();
        SMDefaults::loadProfileWithDefaults(profile);
        SMProfileDAO().saveUpdates();
    }
    auto& application = platform::ui::Application::shared();
    {
        QuentaAppAppDelegate delegate;
        delegate.applicationDidFinishLaunching();
        delegate.applicationDidBecomeActive();
        if (delegate.migrationThread()) delegate.migrationThread()->join();
        environment.loop().runUntilIdle();

        platform::ui::StateFeed feed;
        std::uint64_t held = 0;
        const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
        std::size_t start = 0;
        while (start < text.size()) {
            const auto end = std::min(text.find('\n', start), text.size());
            auto action = nlohmann::json::parse(text.substr(start, end - start), nullptr, false);
            start = end + 1;
            if (action.is_discarded() || !action.is_object()) continue;
            aimAtTheFront(action, application);
            std::string error;
            require(application.handleAction(action, error) || !error.empty());
            environment.loop().fastForwardBy(0.5);
            feed.publish(application.state());
            (void)feed.eventsSince(held);
        }
        delegate.applicationWillTerminate();
    }
    environment.loop().runUntilIdle();
    return 0;
}
