/*
 * Connects to gpsd through libgps, streams its JSON reports and turns each usable fix into a
 * Location posted under the generation the caller passes in. `readFromSource` covers one
 * connection: it opens, turns on watching, reports the connection, then loops waiting on the
 * socket with a one-second timeout so a stop is noticed within about a second. The loop ends on a
 * stop, on any wait outcome other than readable or timeout, or on a read error; it then closes,
 * fills in the failure's description and returns whether a stop ended it.
 */
#include "platform/gpsd_source.h"

#include <gps.h>

#include <cerrno>
#include <cmath>
#include <optional>

namespace platform {

namespace {

// How long to wait for a report before checking whether updates were stopped, in seconds.
constexpr double kReadTimeout = 1;

// NaN and infinite values count as unknown.
std::optional<double> finite(double value) {
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

std::optional<Location> fixOf(const gps_data_t& data, Date received) {
    const gps_fix_t& fix = data.fix;
    // Needs this read to have set the position and a mode of at least 2-D.
    if (!(data.set & LATLON_SET) || fix.mode < MODE_2D) return std::nullopt;
    if (!std::isfinite(fix.latitude) || !std::isfinite(fix.longitude)) return std::nullopt;
    // -1 marks an unknown accuracy; with no eph, epx 3 and epy 4 give hypot 5.
    double horizontal = -1;
    if (auto eph = finite(fix.eph)) {
        horizontal = *eph;
    } else if (finite(fix.epx) && finite(fix.epy)) {
        horizontal = std::hypot(fix.epx, fix.epy);
    }
    std::optional<double> altitude;
    // A 3-D fix with neither altitude finite still has none, and the vertical accuracy is kept
    // only alongside an altitude.
    if (fix.mode >= MODE_3D)
        altitude = finite(fix.altMSL) ? finite(fix.altMSL) : finite(fix.altHAE);
    const double vertical = altitude ? finite(fix.epv).value_or(-1) : -1;
    Location location{fix.latitude, fix.longitude, altitude.value_or(0),
                      horizontal,   vertical,      received};
    if (!location.hasValidCoordinate()) return std::nullopt;
    return location;
}

// gpsd repeats a fix in several reports of one cycle; only the time of receipt tells them apart.
bool sameReport(Location a, const Location& b) {
    // `a` is a copy, so only the copy's timestamp is overwritten before comparing.
    a.timestamp = b.timestamp;
    return a == b;
}

}  // namespace

std::shared_ptr<GpsdSource> GpsdSource::make(GpsdOptions options) {
    return std::shared_ptr<GpsdSource>(new GpsdSource(std::move(options)));
}

GpsdSource::~GpsdSource() {
    stopWorker();
}

std::string GpsdSource::endpoint() const {
    // Any colon counts as an IPv6 address: host "::1" and port "2947" give "[::1]:2947".
    const bool bracketed = options_.host.find(':') != std::string::npos;
    return (bracketed ? "[" + options_.host + "]" : options_.host) + ":" + options_.port;
}

bool GpsdSource::readFromSource(WorkerThread& thread, std::uint64_t generation, Error& failure) {
    gps_data_t data{};
    if (::gps_open(options_.host.c_str(), options_.port.c_str(), &data) != 0) {
        failure.description =
            "gpsd at " + endpoint() + " cannot be reached: " + ::gps_errstr(errno);
        return false;
    }
    ::gps_stream(&data, WATCH_ENABLE | WATCH_JSON, nullptr);
    connectionEstablished();
    std::optional<Location> last;
    bool stopped = false;
    for (;;) {
        // Waits on the socket only when no report is ready already, including one libgps has
        // buffered from an earlier read.
        if (!::gps_waiting(&data, 0)) {
            const auto wait = thread.waitReadable(data.gps_fd, kReadTimeout);
            if (wait == WorkerThread::Wait::TimedOut) continue;
            stopped = wait == WorkerThread::Wait::Stopped;
            if (wait != WorkerThread::Wait::Readable) break;
        }
        // Cleared so fixOf sees only the fields this read set.
        data.set = 0;
        if (::gps_read(&data, nullptr, 0) < 0) break;
        auto location = fixOf(data, now());
        // Compared with the last posted fix only, so a position that changes and comes back is
        // posted again.
        if (!location || (last && sameReport(*last, *location))) continue;
        last = location;
        postLocation(generation, *location);
    }
    ::gps_close(&data);
    failure.description = "gpsd at " + endpoint() + " dropped the connection";
    return stopped;
}

}  // namespace platform
