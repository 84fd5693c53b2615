/*
 * Connects the NMEA parser to two kinds of source. A regular file is read whole by loadNmeaLog,
 * which feeds each non-comment line to one parser and turns the fixes into track points. Their
 * offsets come from the UTC times, and the points are replayed through TrackReplaySource. Any
 * other path is read live by NmeaDeviceSource: readFromSource opens and configures the device on
 * the worker thread, and readUntilGone cuts the incoming bytes into lines for the parser, closing
 * a fix after 0.3 s of silence. deliverFix stamps each fix with its time of receipt and posts it
 * with the worker's generation.
 */
#include "platform/nmea_source.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>

#include "platform/log.h"

namespace platform {

namespace {

constexpr double kSecondsPerDay = 86400;
// A pause this long in the stream means the receiver has said all it has about the last fix.
constexpr double kEndOfBurstSeconds = 0.3;
// Bytes without a line end beyond this are noise, not a sentence being received.
constexpr std::size_t kMaximumPendingBytes = 4096;

// Only these rates are offered. isSupportedBaudRate checks against the same table, and
// configureSerialLine looks rates up with at(), which throws for a rate missing from it.
const std::map<int, speed_t>& baudRates() {
    static const std::map<int, speed_t> rates = {
        {4800, B4800},   {9600, B9600},     {19200, B19200},   {38400, B38400},
        {57600, B57600}, {115200, B115200}, {230400, B230400},
    };
    return rates;
}

// EACCES and EPERM are reported as denied and every other errno as location unknown, with the
// system's message in the description.
Error openFailure(const std::filesystem::path& path, int error) {
    const bool denied = error == EACCES || error == EPERM;
    return Error{kLocationErrorDomain,
                 denied ? kLocationErrorDenied : kLocationErrorLocationUnknown,
                 "cannot open the NMEA device " + path.string() + ": " + std::strerror(error)};
}

void configureSerialLine(int fd, std::optional<int> baud) {
    termios settings{};
    // tcgetattr fails on anything that is not a terminal, so a pipe keeps its settings and no
    // speed is applied to it.
    if (::tcgetattr(fd, &settings) != 0) return;  // not a terminal: a pipe or a plain device
    ::cfmakeraw(&settings);
    // Raw mode from cfmakeraw, plus CLOCAL to ignore the modem control lines and CREAD to enable
    // the receiver.
    settings.c_cflag |= CLOCAL | CREAD;
    // Without a baud option the line keeps its current speed.
    if (baud) {
        ::cfsetispeed(&settings, baudRates().at(*baud));
        ::cfsetospeed(&settings, baudRates().at(*baud));
    }
    ::tcsetattr(fd, TCSANOW, &settings);
}

}  // namespace

bool isSupportedBaudRate(int baud) {
    return baudRates().contains(baud);
}

std::optional<std::vector<TrackPoint>> loadNmeaLog(const std::filesystem::path& file,
                                                   std::string* error) {
    // Binary mode keeps any carriage returns, which the parser trims.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = file.string() + " cannot be read: " + std::strerror(errno);
        return std::nullopt;
    }
    NmeaParser parser;
    std::vector<TrackPoint> points;
    std::optional<double> previousTime;
    // Offsets are seconds from the first fix, which sits at 0. A fix follows the last point by its
    // time-of-day step when it and some earlier fix both carried a time, and by one second
    // otherwise.
    auto add = [&](const std::optional<NmeaFix>& fix) {
        if (!fix) return;
        TimeInterval offset = points.empty() ? 0 : points.back().offset + 1;
        if (fix->secondsOfDay && previousTime && !points.empty()) {
            double step = *fix->secondsOfDay - *previousTime;
            // A negative step is taken as midnight passing: times 86399 then 1 give 1 - 86399 +
            // 86400 = 2 s. Equal times give a step of 0.
            if (step < 0) step += kSecondsPerDay;  // past midnight
            offset = points.back().offset + step;
        }
        if (fix->secondsOfDay) previousTime = fix->secondsOfDay;
        points.push_back({offset, fix->location});
    };
    std::string line;
    while (std::getline(in, line)) {
        // Empty lines and lines starting with '#' never reach the parser, so they are not counted
        // as rejected.
        if (line.empty() || line[0] == '#') continue;  // comments of recorded logs
        add(parser.addSentence(line));
    }
    // The last epoch has no later time to close it, so it is closed here.
    add(parser.finish());
    if (points.empty()) {
        if (error) *error = file.string() + " holds no valid NMEA position fix";
        return std::nullopt;
    }
    return points;
}

bool isNmeaLogFile(const std::filesystem::path& path) {
    std::error_code ec;
    // The error_code form does not throw; a missing or unreadable path is not a regular file, so
    // it is treated as a device.
    return std::filesystem::is_regular_file(path, ec);
}

std::shared_ptr<LocationService> makeNmeaSource(const NmeaOptions& options, std::string* error) {
    // Anything but a regular file is taken as a device, and failure to open it only shows later,
    // on the worker thread.
    if (!isNmeaLogFile(options.path)) return NmeaDeviceSource::make(options);
    auto points = loadNmeaLog(options.path, error);
    if (!points) return nullptr;
    return TrackReplaySource::make(std::move(*points), options.speed,
                                   replayDescription("nmea", options.path, options.speed));
}

std::shared_ptr<NmeaDeviceSource> NmeaDeviceSource::make(NmeaOptions options) {
    // Built with new rather than make_shared because the constructor is private.
    return std::shared_ptr<NmeaDeviceSource>(new NmeaDeviceSource(std::move(options)));
}

NmeaDeviceSource::~NmeaDeviceSource() {
    stopWorker();
}

bool NmeaDeviceSource::readFromSource(WorkerThread& thread, std::uint64_t generation,
                                      Error& failure) {
    // O_NONBLOCK keeps open from waiting on a serial line and lets read return EAGAIN instead of
    // blocking. O_NOCTTY keeps the device from becoming the controlling terminal.
    const int fd = ::open(options_.path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        failure = openFailure(options_.path, errno);
        return false;
    }
    configureSerialLine(fd, options_.baud);
    connectionEstablished();
    const bool stopped = readUntilGone(thread, fd, generation);
    ::close(fd);
    // Only the description is set here, whether the read was stopped or failed; the domain and
    // code stay as failure already held them.
    failure.description = "the NMEA device " + options_.path.string() + " went away";
    return stopped;
}

bool NmeaDeviceSource::readUntilGone(WorkerThread& thread, int fd, std::uint64_t generation) {
    NmeaParser parser;
    std::string pending;
    char buffer[1024];
    for (;;) {
        // Each wait lasts at most 0.3 s, and a timeout closes the epoch so that the fix goes out
        // without waiting for the next burst's time.
        switch (thread.waitReadable(fd, kEndOfBurstSeconds)) {
            case WorkerThread::Wait::Stopped:
                return true;
            case WorkerThread::Wait::Failed:
                return false;
            case WorkerThread::Wait::TimedOut:
                // finish() also resets the parser, so a second timeout in a row delivers nothing.
                deliverFix(parser.finish(), generation);
                continue;
            case WorkerThread::Wait::Readable:
                break;
        }
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        // EAGAIN from the non-blocking descriptor and EINTR simply wait again; zero bytes (end of
        // file) or any other error ends the connection.
        if (count < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (count <= 0) return false;
        pending.append(buffer, static_cast<std::size_t>(count));
        std::size_t lineEnd;
        // Each complete line goes to the parser without its '\n', and the parser trims a trailing
        // '\r'. A partial tail stays in pending for the next read.
        while ((lineEnd = pending.find('\n')) != std::string::npos) {
            deliverFix(parser.addSentence(std::string_view(pending).substr(0, lineEnd)),
                       generation);
            pending.erase(0, lineEnd + 1);
        }
        // More than 4096 bytes without a newline are dropped all at once, so a stream of noise
        // cannot grow the buffer without bound.
        if (pending.size() > kMaximumPendingBytes) pending.clear();
    }
}

void NmeaDeviceSource::deliverFix(const std::optional<NmeaFix>& fix, std::uint64_t generation) {
    if (!fix) return;
    Location received = fix->location;
    // The receiver's own time of day is not used here; each fix is stamped with the current time
    // when it is delivered.
    received.timestamp = now();
    postLocation(generation, received);
}

}  // namespace platform
