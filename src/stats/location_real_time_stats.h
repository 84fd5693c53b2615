#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "data/activity.h"
#include "platform/location.h"
#include "stats/real_time_context.h"

// The fixes of the recording so far, for the live map, and the latest fix. A fix is appended only
// while the context's state is recording and never twice in a row; fixes seen in any other state
// only move `currentLocation`. Created and driven by the general metrics. Main thread only.
class SMLocationRealTimeStats {
  public:
    explicit SMLocationRealTimeStats(std::shared_ptr<SMRealTimeContext> realTimeContext);

    // Empties the list; keeps the context's fix when recording.
    void resetStats();
    // The list becomes the fixes of every stored sample of `activity`, oldest first; the latest
    // fix stays empty until the next update.
    void resetStatsWithIncompleteActivity(const std::shared_ptr<SMActivity>& activity);
    void triggerRecalculationOfStats() { takeOverContextLocation(); }
    void updateCurrentLocationStats() { takeOverContextLocation(); }

    const std::vector<platform::Location>& allLocationDataOldestFirst() const {
        return allLocationDataOldestFirst_;
    }
    const std::optional<platform::Location>& currentLocation() const { return currentLocation_; }

  private:
    void takeOverContextLocation();

    std::shared_ptr<SMRealTimeContext> realTimeContext_;
    std::vector<platform::Location> allLocationDataOldestFirst_;
    std::optional<platform::Location> currentLocation_;
};
