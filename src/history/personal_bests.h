#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "data/activity.h"
#include "data/activity_type.h"
#include "data/personal_best_result.h"
#include "data/race_against.h"

// Fastest times over whole distance units (1, 2, 3, ... km or mi in the current unit), from the
// splits stored while recording: the time to reach N units is the sum of the first N splits of
// an activity. Candidates are the current profile's activities that are not soft-deleted, either
// of one activity type or the track of one race-against. On equal times the activity created
// last holds the best. Stateless; main thread's store context.
class SMPersonalBests {
  public:
    static constexpr double kNoBestYet = 999999999;

    // The best for `forDistance` units: of the race-against's track when one is given, else of
    // the type's activities (none without a type).
    std::optional<SMPersonalBestResult> loadBestTimeActivityType(
        const std::shared_ptr<SMActivityType>& activityType,
        const std::shared_ptr<SMRaceAgainst>& orRaceAgainst, int forDistance) const;
    // The bests for 1, 2, 3, ... units up to the first distance no candidate reaches.
    std::vector<SMPersonalBestResult> getTopDistanceTimesForCurrentProfileAndActivityType(
        const std::shared_ptr<SMActivityType>& activityType) const;
    std::vector<SMPersonalBestResult> getTopDistanceTimesForCurrentProfileAndRaceAgainst(
        const std::shared_ptr<SMRaceAgainst>& raceAgainst) const;

  private:
    std::vector<SMPersonalBestResult> topDistanceTimes(
        const std::shared_ptr<SMActivityType>& activityType,
        const std::shared_ptr<SMRaceAgainst>& raceAgainst) const;
};
