#include "platform/test_environment.h"

#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "platform/http_client.h"
#include "platform/paths.h"

namespace platform {

std::filesystem::path makeTemporaryDirectory(const std::string& prefix) {
    const std::string pattern =
        (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("cannot create " + pattern);
    return std::filesystem::path(buffer.data());
}

TestEnvironment::TestEnvironment()
    : clock_(std::make_shared<ManualClock>()),
      loop_(std::make_shared<ManualRunLoop>(*clock_)),
      locationSource_(ScriptedLocationSource::make()) {
    environment_ = std::make_shared<Environment>();
    environment_->clock = clock_;
    environment_->runLoop = loop_;
    environment_->notifications = std::make_shared<NotificationCenter>();
    environment_->locationService = locationSource_;
    environment_->dataDirectory = makeTemporaryDirectory();
    environment_->defaults =
        std::make_shared<Defaults>(environment_->dataDirectory / "defaults.json");
    environment_->localization =
        std::make_shared<Localization>(resourcesDirectory() / "strings" / "en.json");
    // Fixed, so that no test depends on the machine's settings.
    environment_->locale = "en_US";
    audioOutput_ = std::make_shared<SilentAudioOutput>(*clock_);
    battery_ = std::make_shared<FixedBattery>();
    environment_->audioSession = std::make_shared<AudioSession>();
    environment_->audioOutput = audioOutput_;
    environment_->musicPlayer = std::make_shared<EmptyLibraryMusicPlayer>();
    environment_->battery = battery_;
    // Tests talk only to servers they start on 127.0.0.1, so the machine's own network does not
    // matter; a test that wants another answer replaces this.
    environment_->http = std::make_shared<CurlHttpClient>();
    environment_->reachability = std::make_shared<FixedReachability>(true, true);
    Environment::install(environment_);
}

TestEnvironment::~TestEnvironment() {
    // Written while the directory is still there, not when the last holder lets the store go.
    if (environment_->defaults->hasPendingWrite()) environment_->defaults->synchronize();
    Environment::install(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(environment_->dataDirectory, ec);
}

void TestEnvironment::reloadDefaults() {
    environment_->defaults =
        std::make_shared<Defaults>(environment_->dataDirectory / "defaults.json");
}

}  // namespace platform
