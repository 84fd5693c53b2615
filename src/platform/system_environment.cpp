/*
 * Builds the environment of a running program from real system services: one SystemClock shared by
 * the environment and its run loop, defaults kept in defaults.json inside the data directory,
 * wordings for the requested language, OpenAL sound, an MPD music player, the power-supply
 * battery, curl for HTTP and the system's reachability.
 */
#include "platform/system_environment.h"

#include "platform/audio_session.h"
#include "platform/battery.h"
#include "platform/http_client.h"
#include "platform/mpd_music_player.h"
#include "platform/openal_audio_output.h"

namespace platform {

std::shared_ptr<Environment> makeSystemEnvironment(const std::filesystem::path& dataDirectory,
                                                   const std::string& language) {
    auto environment = std::make_shared<Environment>();
    auto clock = std::make_shared<SystemClock>();
    environment->clock = clock;
    // The run loop holds only a reference to the clock; the shared pointer in environment->clock
    // keeps it alive.
    environment->runLoop = std::make_shared<SystemRunLoop>(*clock);
    environment->notifications = std::make_shared<NotificationCenter>();
    environment->dataDirectory = dataDirectory;
    environment->defaults = std::make_shared<Defaults>(dataDirectory / "defaults.json");
    environment->localization = std::make_shared<Localization>(Localization::forLanguage(language));
    environment->audioSession = std::make_shared<AudioSession>();
    environment->audioOutput = std::make_shared<OpenALAudioOutput>();
    // The defaults must already be set, since the music server address is read from them.
    environment->musicPlayer = std::make_shared<MpdMusicPlayer>(
        MpdMusicPlayerOptions{.address = musicServerAddressFrom(environment->defaults)});
    environment->battery = std::make_shared<PowerSupplyBattery>();
    environment->http = std::make_shared<CurlHttpClient>();
    environment->reachability = std::make_shared<SystemReachability>();
    return environment;
}

}  // namespace platform
