#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gpsd_source.h"
#include "platform/nmea_source.h"
#include "platform/track_replay_source.h"

namespace platform {

// How people choose the positioning source (the `--gps` option):
inline constexpr const char* kLocationSourceOptionHelp =
    "  replay[:FILE.gpx][,speed=N|max]   a recorded track replayed as live fixes, N times\n"
    "                                    faster (default: the bundled track, real time)\n"
    "  nmea:PATH[,baud=N][,speed=N|max]  NMEA 0183 from a serial device, or a log file replayed\n"
    "  gpsd[:HOST[:PORT]]                a running gpsd (default localhost:2947)\n"
    "  scripted                          no fixes unless a test sends them\n";

struct LocationSourceOption {
    enum class Kind { Replay, Nmea, Gpsd, Scripted };
    Kind kind = Kind::Replay;
    std::filesystem::path path;
    ReplaySpeed speed;
    std::optional<int> baud;
    std::string host = "localhost";
    std::string port = "2947";
};

// Reads a replay speed: a positive number or "max". False (and why in `error`) for anything else.
bool parseReplaySpeed(std::string_view text, ReplaySpeed& speed, std::string* error);

// The bundled track replayed in real time: what Quenta runs on when no source is chosen.
std::string defaultLocationSourceOption();

// Reads a `--gps` text in one of the forms above. Nothing (and why in `error`) for anything else:
// an unknown kind, an option the kind does not take, a speed that is not a positive number or
// "max", a baud rate a serial line cannot run at, a port outside 1-65535.
std::optional<LocationSourceOption> parseLocationSourceOption(std::string_view text,
                                                              std::string* error);

// Whether the source replays recorded fixes (a GPX track, an NMEA log file) that end, rather
// than reading live ones.
bool replaysRecordedFixes(const LocationSourceOption& source);

// The source a `--gps` text names, its updates stopped. Null (and `error`) when a file it names
// cannot be used; a device or gpsd that is not there yet is no error: the source reports it once
// started.
std::shared_ptr<LocationService> makeLocationSource(const LocationSourceOption& source,
                                                    std::string* error);

// Both of the above.
std::shared_ptr<LocationService> makeLocationSource(std::string_view text, std::string* error);

}  // namespace platform
