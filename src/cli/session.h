#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>

#include "cli/arguments.h"
#include "formats/automatic_export.h"
#include "platform/environment.h"
#include "platform/track_replay_source.h"

namespace cli {

// The options every sub-command shares, as `--help` texts show them.
inline constexpr const char* kCommonOptionsHelp =
    "  --data-dir DIR   where Quenta keeps its data (default: $QUENTA_DATA_DIR,\n"
    "                   else $XDG_DATA_HOME/quenta, else ~/.local/share/quenta)\n"
    "  --locale NAME    language and country, e.g. en_GB (default: from the environment)\n"
    "  --gps SOURCE     the positioning source: replay[:FILE.gpx][,speed=N|max],\n"
    "                   nmea:PATH[,baud=N][,speed=N|max], gpsd[:HOST[:PORT]]\n"
    "                   (default: the bundled track; `quenta gps --help` tells more)\n"
    "  --verbose        also show the log on standard error (it always goes to quenta.log\n"
    "                   in the data directory)\n";

// The program's log, in the data directory, with its older files quenta.log.1 and quenta.log.2.
inline constexpr const char* kLogFileName = "quenta.log";

// Reads the common options, resolves the data directory, makes the positioning source and
// installs the program's environment for the life of the object, with the automatic export of
// finished activities. The log goes to the data directory's log file meanwhile (echoed on `err`
// with --verbose). Reports on `err` and leaves `ok()` false when the data directory, the
// chosen positioning source or the password key setting cannot be used.
class Session {
  public:
    enum class Time {
        System,
        // A replayed track or NMEA log runs on a manual clock (started at the system time) and a
        // manual run loop that the command drives itself, at the speed the track was asked for; the
        // track's own timers go at real time on that clock. Other sources keep system time.
        ManualForReplay,
    };

    Session(Arguments& arguments, std::ostream& err, Time time = Time::System);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool ok() const { return environment_ != nullptr; }
    platform::Environment& environment() { return *environment_; }
    // The loop to drive on manual time; none on system time.
    platform::ManualRunLoop* manualRunLoop() const { return manualRunLoop_.get(); }
    // How fast a replayed track was asked to go (`,speed=` of --gps).
    const platform::ReplaySpeed& replaySpeed() const { return replaySpeed_; }

  private:
    std::shared_ptr<platform::Environment> environment_;
    std::shared_ptr<platform::ManualRunLoop> manualRunLoop_;
    platform::ReplaySpeed replaySpeed_;
    std::unique_ptr<formats::AutomaticExport> automaticExport_;
};

}  // namespace cli
