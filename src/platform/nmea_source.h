#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/nmea_parser.h"
#include "platform/reconnecting_location_source.h"
#include "platform/track_replay_source.h"

namespace platform {

struct NmeaOptions {
    std::filesystem::path path;
    // A log file is replayed at this speed; a device delivers as the receiver sends.
    ReplaySpeed speed;
    // Line speed of a serial device; its current setting when absent.
    std::optional<int> baud;
    // Waits before opening a device again after it failed or went away, in seconds.
    double initialRetryDelay = 1;
    double maximumRetryDelay = 30;
};

// The fixes of an NMEA log, with their offsets from the UTC times of the sentences (a fix
// without a time follows the one before by a second). Nothing (and `error`) when the file cannot
// be read or holds no valid fix.
std::optional<std::vector<TrackPoint>> loadNmeaLog(const std::filesystem::path& file,
                                                   std::string* error);

// Whether the baud rate is one a serial device can be set to.
bool isSupportedBaudRate(int baud);

// Whether `path` is an NMEA log to replay (a regular file) rather than a device to read live.
bool isNmeaLogFile(const std::filesystem::path& path);

// The NMEA source for `options.path`: a regular file is read at once and replayed like a
// recorded track (see TrackReplaySource); anything else (a serial device, a pseudo-terminal, a
// pipe) is read live by an NmeaDeviceSource. Null (and `error`) when a log file cannot be used.
std::shared_ptr<LocationService> makeNmeaSource(const NmeaOptions& options, std::string* error);

// Reads NMEA sentences from a device on a worker thread while updates run, and hands each fix to
// the main run loop stamped with the time it was received. The device is opened when updates
// start; when it cannot be opened (code 1 when access is denied, else 0) or goes away (code 0),
// it is opened again as ReconnectingLocationSource describes.
class NmeaDeviceSource final : public ReconnectingLocationSource {
  public:
    static std::shared_ptr<NmeaDeviceSource> make(NmeaOptions options);
    ~NmeaDeviceSource() override;

    std::string description() const override { return "nmea:" + options_.path.string(); }

  private:
    explicit NmeaDeviceSource(NmeaOptions options)
        : ReconnectingLocationSource(options.initialRetryDelay, options.maximumRetryDelay),
          options_(std::move(options)) {}
    bool readFromSource(WorkerThread& thread, std::uint64_t generation, Error& failure) override;
    // Reads the open device until it fails or the thread is stopped; true when stopped.
    bool readUntilGone(WorkerThread& thread, int fd, std::uint64_t generation);
    void deliverFix(const std::optional<NmeaFix>& fix, std::uint64_t generation);

    NmeaOptions options_;
};

}  // namespace platform
