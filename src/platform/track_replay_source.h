#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/location_service.h"
#include "platform/run_loop.h"

namespace platform {

// One recorded fix and when it was taken, in seconds after the track's first fix.
struct TrackPoint {
    TimeInterval offset = 0;
    Location location;
};

// How fast a recorded track is replayed: `factor` times real time, or, when `asFastAsPossible`,
// one fix per turn of the run loop without waiting (on manual time, without moving the clock).
struct ReplaySpeed {
    double factor = 1;
    bool asFastAsPossible = false;
};

// How a replay names itself: "SCHEME:FILE" with ",speed=N" or ",speed=max" when not real time.
std::string replayDescription(const std::string& scheme, const std::filesystem::path& file,
                              ReplaySpeed speed);

// Replays recorded fixes as live ones on run-loop timers, so it runs on manual time in tests.
// Fixes are time-shifted to now: each carries the clock's time when it is delivered (or, as fast
// as possible, the time updates started plus its own offset from there), and keeps its recorded
// coordinate, altitude and accuracies. Stopping keeps the place in the track; starting again goes
// on from the next fix, anchored to the new start. After the last fix nothing more comes.
class TrackReplaySource final : public LocationService {
  public:
    static std::shared_ptr<TrackReplaySource> make(std::vector<TrackPoint> points,
                                                   ReplaySpeed speed, std::string description);
    ~TrackReplaySource() override;

    std::string description() const override { return description_; }
    std::size_t remainingFixCount() const { return points_.size() - next_; }

  private:
    TrackReplaySource(std::vector<TrackPoint> points, ReplaySpeed speed, std::string description);
    void beginUpdates() override;
    void endUpdates() override;
    void scheduleNext(TimeInterval delay);
    void deliverNext();

    std::vector<TrackPoint> points_;
    ReplaySpeed speed_;
    std::string description_;
    std::size_t next_ = 0;
    std::optional<TimeInterval> startOffset_;
    Date startDate_;
    std::shared_ptr<Timer> timer_;
};

}  // namespace platform
