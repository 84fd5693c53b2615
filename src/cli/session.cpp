/*
 * Builds the environment for one command from its common options, installs it for everyone, and
 * takes it down again on destruction. The constructor works in a fixed order: data directory, log
 * file, positioning source, environment, then the password key check. Any failure on that path
 * returns with environment_ null, so ok() is false. Only the full path creates the automatic
 * export, and the destructor drops it before uninstalling the environment.
 */
#include "cli/session.h"

#include <ostream>

#include "data/password_cipher.h"
#include "platform/locale.h"
#include "platform/location_source_option.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/scripted_location_source.h"
#include "platform/system_environment.h"

namespace cli {

Session::Session(Arguments& arguments, std::ostream& err, Time time) {
    std::optional<std::filesystem::path> option;
    if (auto dataDir = arguments.value("--data-dir")) option = *dataDir;
    const auto localeOption = arguments.value("--locale");
    const std::string locale =
        localeOption ? platform::canonicalLocale(*localeOption) : platform::localeFromEnvironment();
    const auto directory = platform::resolveDataDirectory(option);
    if (directory.empty()) {
        err << "quenta: the data directory cannot be created; choose another with --data-dir\n";
        return;
    }
    const bool verbose = arguments.flag("--verbose");
    // The log is set up only once the directory is known, since the log file lives there; with
    // --verbose it is also echoed on err.
    platform::setLogFile(std::make_shared<platform::LogFile>(directory / kLogFileName),
                         verbose ? &err : nullptr);
    std::string error;
    const auto chosenSource = arguments.value("--gps");
    auto sourceOption = platform::parseLocationSourceOption(
        chosenSource.value_or(platform::defaultLocationSourceOption()), &error);
    // Manual time needs both the caller's request and a source that replays recorded fixes;
    // otherwise the asked speed stays with the source.
    const bool manualTime = time == Time::ManualForReplay && sourceOption &&
                            platform::replaysRecordedFixes(*sourceOption);
    if (manualTime) {
        // The asked speed moves to the session, for the command to drive the manual loop with, and
        // the source is left with a default-constructed speed.
        replaySpeed_ = sourceOption->speed;
        sourceOption->speed = platform::ReplaySpeed{};
    }
    auto locationService =
        sourceOption ? platform::makeLocationSource(*sourceOption, &error) : nullptr;
    // A source the user chose explicitly that fails stops the session; only the default source
    // falls back to a scripted one.
    if (!locationService && chosenSource) {
        err << "quenta: " << error << "\n";
        return;
    }
    if (!locationService) {
        // Without the bundled track Quenta still runs, only without positions.
        err << "quenta: " << error << "; running without a positioning source\n";
        locationService = platform::ScriptedLocationSource::make();
    }
    const std::string language = platform::languageOfLocale(locale);
    environment_ = platform::makeSystemEnvironment(directory, language.empty() ? "en" : language);
    environment_->locale = locale;
    environment_->locationService = std::move(locationService);
    if (manualTime) {
        // The manual clock starts at the system clock's current time; it and its loop replace the
        // system ones before the environment is installed.
        auto clock = std::make_shared<platform::ManualClock>(environment_->clock->now());
        manualRunLoop_ = std::make_shared<platform::ManualRunLoop>(*clock);
        environment_->clock = clock;
        environment_->runLoop = manualRunLoop_;
    }
    platform::Environment::install(environment_);
    if (!environment_->defaults->loadError().empty()) {
        err << "quenta: " << environment_->defaults->loadError() << "\n";
    }
    // Running on would store every new password as nothing and leave the stored ones unread.
    if (const std::string problem = data::passwordKeyProblem(); !problem.empty()) {
        err << "quenta: " << problem << " (settings file "
            << environment_->defaults->file().string() << ")\n";
        // Uninstalls and drops everything built so far, so ok() reports false.
        platform::Environment::install(nullptr);
        environment_.reset();
        manualRunLoop_.reset();
        return;
    }
    automaticExport_ = std::make_unique<formats::AutomaticExport>();
}

Session::~Session() {
    automaticExport_.reset();
    if (environment_) platform::Environment::install(nullptr);
    platform::setLogFile(nullptr);
}

}  // namespace cli
