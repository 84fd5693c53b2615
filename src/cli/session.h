#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>

#include "cli/arguments.h"
#include "platform/environment.h"

namespace cli {

// The options every sub-command shares, as `--help` texts show them.
inline constexpr const char* kCommonOptionsHelp =
    "  --data-dir DIR   where Quenta keeps its data (default: $QUENTA_DATA_DIR,\n"
    "                   else $XDG_DATA_HOME/quenta, else ~/.local/share/quenta)\n"
    "  --locale NAME    language and country, e.g. en_GB (default: from the environment)\n"
    "  --gps SOURCE     the positioning source: replay[:FILE.gpx][,speed=N|max],\n"
    "                   nmea:PATH[,baud=N][,speed=N|max], gpsd[:HOST[:PORT]]\n"
    "                   (default: the bundled track; `quenta gps --help` tells more)\n";

// Reads the common options, resolves the data directory, makes the positioning source and
// installs the program's environment for the life of the object. Reports on `err` and leaves
// `ok()` false when the data directory or the chosen positioning source cannot be used.
class Session {
public:
    Session(Arguments& arguments, std::ostream& err);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool ok() const { return environment_ != nullptr; }
    platform::Environment& environment() { return *environment_; }

private:
    std::shared_ptr<platform::Environment> environment_;
};

}  // namespace cli
