#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/clock.h"
#include "platform/defaults.h"
#include "platform/localization.h"
#include "platform/location_service.h"
#include "platform/notification_center.h"
#include "platform/reachability.h"
#include "platform/run_loop.h"

namespace platform {

class AudioOutput;
class AudioSession;
class Battery;
class HttpClient;
class MusicPlayer;

// The platform parts the system runs on, installed once by main() with the real parts and by
// each test fixture with test parts. Process-wide singletons take their parts from here and
// register a reset hook, so installing a new environment leaves nothing of the previous one.
struct Environment {
    std::shared_ptr<Clock> clock;
    std::shared_ptr<RunLoop> runLoop;
    std::shared_ptr<NotificationCenter> notifications;
    std::shared_ptr<Defaults> defaults;
    std::shared_ptr<Localization> localization;
    // The positioning source; its updates are stopped until someone starts them.
    std::shared_ptr<LocationService> locationService;
    std::shared_ptr<HttpClient> http;
    std::shared_ptr<Reachability> reachability;
    std::filesystem::path dataDirectory;
    // The user's locale, e.g. "en_GB" (platform/locale.h); "" for none.
    std::string locale;
    std::shared_ptr<AudioSession> audioSession;
    std::shared_ptr<AudioOutput> audioOutput;
    std::shared_ptr<MusicPlayer> musicPlayer;
    std::shared_ptr<Battery> battery;
    std::thread::id mainThread = std::this_thread::get_id();

    bool isMainThread() const { return std::this_thread::get_id() == mainThread; }

    // Installs `environment` (or none) after running every reset hook.
    static void install(std::shared_ptr<Environment> environment);
    // The installed environment. Calling it with none installed is a programming error.
    static Environment& current();
    static bool isInstalled();
    // Called on every install, in registration order; singletons drop their state here.
    static void addResetHook(std::function<void()> hook);
};

inline Environment& env() { return Environment::current(); }

// The localised text of `key`, empty when the table has none.
std::string localizedString(const std::string& key);

}  // namespace platform
