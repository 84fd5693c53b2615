/*
 * Reads a `--gps` text into a LocationSourceOption and builds the matching LocationService. The
 * text is split at its first colon into a kind and the rest. File kinds take a path followed by
 * key=value options, and gpsd takes a host and a port. Each helper records its reason in `error`,
 * and parseLocationSourceOption then puts the whole option text in front of it.
 */
#include "platform/location_source_option.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "platform/gpx_replay_source.h"
#include "platform/number_text.h"
#include "platform/paths.h"
#include "platform/scripted_location_source.h"

namespace platform {

namespace {

// Stores the message only when the caller asked for one, and always returns false, so callers can
// return its result directly.
bool fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

bool parseInteger(std::string_view value, int& result) {
    // The whole text must be a number: "12x" fails because `end` stops short, and from_chars
    // accepts no leading '+'.
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), result);
    return ec == std::errc() && end == value.data() + value.size();
}

// Splits "PATH,key=value,..." into the path and its trailing options; a path may hold commas.
bool parseFileOptions(std::string_view rest, LocationSourceOption& source, bool takesBaud,
                      std::string* error) {
    std::vector<std::string_view> options;
    // Segments are taken from the right while they contain '=', and the first one without '=' ends
    // the scan. So "a,b.gpx,speed=2" keeps "a,b.gpx" as the path. Inserting at the front keeps the
    // options in the order they were written.
    for (auto comma = rest.rfind(','); comma != std::string_view::npos; comma = rest.rfind(',')) {
        const auto option = rest.substr(comma + 1);
        if (option.find('=') == std::string_view::npos) break;
        options.insert(options.begin(), option);
        rest = rest.substr(0, comma);
    }
    // Reached for "nmea:", or when only options remain, as in ",speed=2".
    if (rest.empty()) return fail(error, "a file or device path is needed");
    source.path = std::string(rest);
    for (auto option : options) {
        // Every option kept by the loop contains '=', so `equals` is never npos here.
        const auto equals = option.find('=');
        const auto key = option.substr(0, equals);
        const auto value = option.substr(equals + 1);
        if (key == "speed") {
            if (!parseReplaySpeed(value, source.speed, error)) return false;
        } else if (key == "baud" && takesBaud) {
            int baud = 0;
            // The rate must be read completely as an integer and also be one that
            // isSupportedBaudRate accepts.
            if (!parseInteger(value, baud) || !isSupportedBaudRate(baud)) {
                return fail(error, "a serial line cannot run at " + std::string(value) + " baud");
            }
            source.baud = baud;
        } else {
            return fail(error, "unknown option '" + std::string(key) + "'");
        }
    }
    return true;
}

bool parseGpsdAddress(std::string_view rest, LocationSourceOption& source, std::string* error) {
    std::string_view host = rest;
    std::optional<std::string_view> port;
    // An IPv6 host is written in brackets, because its own colons would otherwise split off a
    // port: "[::1]:2948" gives host "::1" and port "2948".
    if (rest.starts_with('[')) {
        const auto close = rest.find(']');
        if (close == std::string_view::npos)
            return fail(error, "an IPv6 address needs its closing ]");
        host = rest.substr(1, close - 1);
        const auto after = rest.substr(close + 1);
        if (!after.empty() && !after.starts_with(':')) return fail(error, "expected :PORT after ]");
        // "[::1]:" gives an empty port, which parseInteger then rejects.
        if (!after.empty()) port = after.substr(1);
    } else if (const auto colon = rest.find(':'); colon != std::string_view::npos) {
        host = rest.substr(0, colon);
        port = rest.substr(colon + 1);
    }
    if (host.empty()) return fail(error, "a gpsd host is needed after gpsd:");
    source.host = std::string(host);
    if (port) {
        int number = 0;
        if (!parseInteger(*port, number) || number < 1 || number > 65535) {
            return fail(error, "the gpsd port must be a number from 1 to 65535, not '" +
                                   std::string(*port) + "'");
        }
        // The port is kept as the text that was given, once its range is checked; without a port,
        // the default "2947" stays.
        source.port = std::string(*port);
    }
    return true;
}

}  // namespace

bool parseReplaySpeed(std::string_view value, ReplaySpeed& speed, std::string* error) {
    // "max" is stored as factor 1 with the second field set, instead of as a number.
    if (value == "max") {
        speed = ReplaySpeed{1, true};
        return true;
    }
    const auto factor = parseFiniteNumber(value);
    // Unreadable text, or any value that is zero or negative, is rejected.
    if (!factor || *factor <= 0) {
        return fail(error,
                    "speed must be a positive number or max, not '" + std::string(value) + "'");
    }
    speed = ReplaySpeed{*factor, false};
    return true;
}

std::string defaultLocationSourceOption() {
    return "replay:" + (resourcesDirectory() / "tracks" / "garmin-activity.gpx").string();
}

std::optional<LocationSourceOption> parseLocationSourceOption(std::string_view text,
                                                              std::string* error) {
    // Without a colon, kind is the whole text and rest is empty with hasRest false.
    const auto colon = text.find(':');
    const auto kind = text.substr(0, colon);
    const bool hasRest = colon != std::string_view::npos;
    const auto rest = hasRest ? text.substr(colon + 1) : std::string_view();
    LocationSourceOption source;
    bool ok = false;
    // "replay,speed=2" has no colon, so its options are still part of kind.
    if (kind == "replay" || kind.starts_with("replay,")) {
        source.kind = LocationSourceOption::Kind::Replay;
        // "replay" and "replay,speed=N" replay the bundled track.
        const std::string defaultPath = defaultLocationSourceOption().substr(7);
        const std::string withPath =
            hasRest ? std::string(rest) : defaultPath + std::string(kind.substr(6));
        ok = parseFileOptions(withPath, source, false, error);
    } else if (kind == "nmea") {
        source.kind = LocationSourceOption::Kind::Nmea;
        // "nmea" without a colon passes an empty rest and fails with "a file or device path is
        // needed".
        ok = parseFileOptions(rest, source, true, error);
    } else if (kind == "gpsd") {
        source.kind = LocationSourceOption::Kind::Gpsd;
        // Plain "gpsd" keeps the default host and port of the struct.
        ok = !hasRest || parseGpsdAddress(rest, source, error);
    } else if (text == "scripted") {
        source.kind = LocationSourceOption::Kind::Scripted;
        ok = true;
    } else {
        ok = fail(error, "unknown positioning source '" + std::string(text) + "'");
    }
    if (!ok) {
        // Every failing branch has set *error, so "nmea" ends up as "--gps nmea: a file or device
        // path is needed".
        if (error) *error = "--gps " + std::string(text) + ": " + *error;
        return std::nullopt;
    }
    return source;
}

bool replaysRecordedFixes(const LocationSourceOption& source) {
    // An NMEA source counts as recorded only when isNmeaLogFile says its path is a log file, not a
    // device.
    return source.kind == LocationSourceOption::Kind::Replay ||
           (source.kind == LocationSourceOption::Kind::Nmea && isNmeaLogFile(source.path));
}

std::shared_ptr<LocationService> makeLocationSource(const LocationSourceOption& source,
                                                    std::string* error) {
    // Only the GPX and NMEA makers are given `error`; the gpsd and scripted makers take none.
    switch (source.kind) {
        case LocationSourceOption::Kind::Replay:
            return makeGpxReplaySource(source.path, source.speed, error);
        case LocationSourceOption::Kind::Nmea:
            return makeNmeaSource(NmeaOptions{source.path, source.speed, source.baud}, error);
        case LocationSourceOption::Kind::Gpsd:
            return GpsdSource::make(GpsdOptions{source.host, source.port});
        case LocationSourceOption::Kind::Scripted:
            return ScriptedLocationSource::make();
    }
    // Reached only for a Kind value outside the four enumerators.
    return nullptr;
}

std::shared_ptr<LocationService> makeLocationSource(std::string_view text, std::string* error) {
    const auto source = parseLocationSourceOption(text, error);
    // When parsing fails, `error` already holds the reason and no source is built.
    return source ? makeLocationSource(*source, error) : nullptr;
}

}  // namespace platform
