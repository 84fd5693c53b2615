#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/error.h"
#include "platform/location.h"
#include "platform/run_loop.h"

namespace platform {

inline constexpr const char* kLocationErrorDomain = "LocationErrorDomain";
// The codes a positioning service reports in `Error::code`.
enum LocationErrorCode : long {
    // No fix can be had just now: a device went away, a daemon is unreachable, a file is bad.
    kLocationErrorLocationUnknown = 0,
    // The source cannot be opened for lack of permission.
    kLocationErrorDenied = 1,
};

// Where best accuracy is asked for; sources deliver what they have, so this is recorded only.
inline constexpr double kLocationAccuracyBest = -1;
// No distance filter: every fix is delivered.
inline constexpr double kDistanceFilterNone = -1;

// Whether `fix` passes a distance filter of `metres` (none when not above 0): it is at least that
// far from the last fix delivered, or it is the first.
bool passesDistanceFilter(const Location& fix, const std::optional<Location>& lastDelivered,
                          double metres);

// Receives the service's callbacks, always on the main run loop's thread.
class LocationServiceDelegate {
  public:
    virtual ~LocationServiceDelegate() = default;
    // `previous` is the fix delivered before this one since updates last started, if any.
    virtual void didUpdateToLocation(const Location& location,
                                     const std::optional<Location>& previous) = 0;
    virtual void didFailWithError(const Error& error) = 0;
};

// The positioning service: one source of fixes (a replayed track, an NMEA stream, gpsd, or a
// script in tests) behind the interface the system's location manager drives.
//
// Sources produce fixes on the main run loop (threaded sources post them there) and hand them to
// `deliverLocation`, which drops fixes without a valid coordinate, applies the distance filter
// (a fix closer than `distanceFilter()` metres to the last delivered one is not delivered), and
// calls the delegate. Nothing is delivered while updates are stopped, including fixes a threaded
// source had already posted. The delegate is not retained. Create services with make_shared:
// threaded sources find themselves through weak references when their posted work runs.
// All members are for the main thread.
class LocationService : public std::enable_shared_from_this<LocationService> {
  public:
    virtual ~LocationService() = default;
    LocationService(const LocationService&) = delete;
    LocationService& operator=(const LocationService&) = delete;

    void setDelegate(LocationServiceDelegate* delegate) { delegate_ = delegate; }
    void setDistanceFilter(double metres) { distanceFilter_ = metres; }
    double distanceFilter() const { return distanceFilter_; }
    void setDesiredAccuracy(double metres) { desiredAccuracy_ = metres; }
    double desiredAccuracy() const { return desiredAccuracy_; }

    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool isUpdating() const { return updating_; }

    // The `--gps` text this source was made from, for people to read.
    virtual std::string description() const = 0;

  protected:
    LocationService() = default;

    virtual void beginUpdates() = 0;
    virtual void endUpdates() = 0;

    void deliverLocation(const Location& location);
    void deliverError(const Error& error);

    // Counts the start/stop cycles, so work a threaded source queued in an earlier cycle can be
    // told apart and dropped.
    std::uint64_t updateGeneration() const { return generation_; }
    // Hand a fix or failure to the main run loop, where it is delivered if this service still
    // exists and is still in cycle `generation`. Any thread, once updates have started.
    void postLocation(std::uint64_t generation, const Location& location);
    void postError(std::uint64_t generation, const Error& error);
    // The time of the clock the main run loop runs on. Any thread, once updates have started.
    Date now() const { return runLoop_->clock().now(); }

  private:
    void postIfCurrent(std::uint64_t generation, std::function<void(LocationService&)> work);

    LocationServiceDelegate* delegate_ = nullptr;
    double distanceFilter_ = kDistanceFilterNone;
    double desiredAccuracy_ = kLocationAccuracyBest;
    bool updating_ = false;
    std::uint64_t generation_ = 0;
    std::optional<Location> lastDelivered_;
    // Kept from the last start so a worker thread never has to look up the environment.
    std::shared_ptr<RunLoop> runLoop_;
};

}  // namespace platform
