#include "cli/session.h"

#include <ostream>

#include "platform/location_source_spec.h"
#include "platform/paths.h"
#include "platform/scripted_location_source.h"
#include "platform/system_environment.h"

namespace cli {

Session::Session(Arguments& arguments, std::ostream& err) {
    std::optional<std::filesystem::path> option;
    if (auto dataDir = arguments.value("--data-dir")) option = *dataDir;
    const std::string locale = arguments.value("--locale").value_or("");
    const auto directory = platform::resolveDataDirectory(option);
    if (directory.empty()) {
        err << "quenta: the data directory cannot be created; choose another with --data-dir\n";
        return;
    }
    std::string error;
    const auto chosenSource = arguments.value("--gps");
    auto locationService =
        platform::makeLocationSource(chosenSource.value_or(platform::defaultLocationSourceSpec()), &error);
    if (!locationService && chosenSource) {
        err << "quenta: " << error << "\n";
        return;
    }
    if (!locationService) {
        // Without the bundled track Quenta still runs, only without positions.
        err << "quenta: " << error << "; running without a positioning source\n";
        locationService = platform::ScriptedLocationSource::make();
    }
    const std::string language = locale.empty() ? "en" : locale.substr(0, locale.find_first_of("_-."));
    environment_ = platform::makeSystemEnvironment(directory, language);
    environment_->locationService = std::move(locationService);
    platform::Environment::install(environment_);
    if (!environment_->defaults->loadError().empty()) {
        err << "quenta: " << environment_->defaults->loadError() << "\n";
    }
}

Session::~Session() {
    if (environment_) platform::Environment::install(nullptr);
}

}  // namespace cli
