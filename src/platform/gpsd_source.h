#pragma once

#include <memory>
#include <string>

#include "platform/reconnecting_location_source.h"

namespace platform {

struct GpsdOptions {
    std::string host = "localhost";
    std::string port = "2947";
    // Waits before connecting again after gpsd could not be reached or went away, in seconds.
    double initialRetryDelay = 1;
    double maximumRetryDelay = 30;
};

// Fixes from a running gpsd, read through libgps on a worker thread while updates run. Each
// TPV report with a 2-D or 3-D fix becomes a fix stamped with the time it was received:
// horizontal accuracy from `eph`, else from `epx` and `epy`; altitude above mean sea level (else
// above the ellipsoid) with `epv` as its accuracy, or no altitude (-1) for a 2-D fix. A report
// that repeats the one before is dropped. When gpsd cannot be reached or drops the connection
// (code 0), the source connects again as ReconnectingLocationSource describes.
class GpsdSource final : public ReconnectingLocationSource {
  public:
    static std::shared_ptr<GpsdSource> make(GpsdOptions options);
    ~GpsdSource() override;

    std::string description() const override { return "gpsd:" + endpoint(); }
    // HOST:PORT, the host in brackets when it is an IPv6 address.
    std::string endpoint() const;

  private:
    explicit GpsdSource(GpsdOptions options)
        : ReconnectingLocationSource(options.initialRetryDelay, options.maximumRetryDelay),
          options_(std::move(options)) {}
    bool readFromSource(WorkerThread& thread, std::uint64_t generation, Error& failure) override;

    GpsdOptions options_;
};

}  // namespace platform
