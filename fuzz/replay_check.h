// What every replayed track must hold, however odd the file it came from: fixes on the globe
// with plausible, finite values, times that never go backwards and never leap further than a
// recording can pause, and a replay that delivers every fix and then ends. A broken promise
// aborts, which the fuzzer reports with the input.
#pragma once

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/location.h"
#include "platform/test_environment.h"
#include "platform/track_checks.h"
#include "platform/track_replay_source.h"

namespace fuzz {

inline void require(bool condition) {
    if (!condition) std::abort();
}

// The input as a file, for readers that take a path; the same file is rewritten every run.
inline std::filesystem::path writeInputFile(std::string_view text, const char* name) {
    static const auto directory = platform::makeTemporaryDirectory("quenta-fuzz");
    const auto file = directory / name;
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<long>(text.size()));
    return file;
}

inline void requirePlausible(const platform::Location& fix) {
    require(fix.hasValidCoordinate());
    require(std::isfinite(fix.horizontalAccuracy) && fix.horizontalAccuracy >= 0);
    require(std::isfinite(fix.verticalAccuracy));
    if (fix.verticalAccuracy >= 0) {
        require(fix.altitude >= platform::kLowestPlausibleAltitude &&
                fix.altitude <= platform::kHighestPlausibleAltitude);
    }
}

class CountingDelegate : public platform::LocationServiceDelegate {
  public:
    void didUpdateToLocation(const platform::Location& location,
                             const std::optional<platform::Location>&) override {
        requirePlausible(location);
        ++delivered;
    }
    void didFailWithError(const platform::Error&) override { std::abort(); }
    std::size_t delivered = 0;
};

// Checks the points and replays them at real speed on manual time.
inline void requireSoundReplay(platform::TestEnvironment& environment,
                               std::vector<platform::TrackPoint> points) {
    require(!points.empty());
    require(points.front().offset == 0);
    for (std::size_t i = 0; i < points.size(); ++i) {
        requirePlausible(points[i].location);
        require(std::isfinite(points[i].offset));
        if (i == 0) continue;
        const double step = points[i].offset - points[i - 1].offset;
        require(step >= 0 && step <= platform::kLongestTrackGap);
    }
    const double length = points.back().offset;
    const std::size_t count = points.size();
    auto replay = platform::TrackReplaySource::make(std::move(points), {}, "fuzz");
    CountingDelegate delegate;
    replay->setDelegate(&delegate);
    replay->startUpdatingLocation();
    environment.loop().fastForwardBy(length + 1);
    require(replay->remainingFixCount() == 0);
    require(delegate.delivered == count);
    replay->stopUpdatingLocation();
}

}  // namespace fuzz
