#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/activity.h"
#include "data/splits.h"
#include "data/workout.h"

// What the race screens show of a race's results: every activity recorded with the race, its
// best time and its best split at each distance.
namespace race_results {

// The race's activities not deleted, oldest first.
std::vector<std::shared_ptr<SMActivity>> resultsOf(const SMWorkout& race);

// "1 hrs 5 min 3 sec", each part left out (as an empty text) when it is zero.
std::string bestDurationText(std::int64_t seconds);

// The result of the shortest duration; the earliest one among equals. None without results.
std::shared_ptr<SMActivity> bestTime(const std::vector<std::shared_ptr<SMActivity>>& results);

struct BestSplit {
    std::shared_ptr<SMSplits> split;
    std::shared_ptr<SMActivity> result;
};

// For each split of the first result, the fastest split at the same distance and unit among all
// results (the earliest among equals); results without such a split are passed over. The
// profile's distance unit comes first, then the other; each by distance.
std::vector<BestSplit> bestSplits(const std::vector<std::shared_ptr<SMActivity>>& results);

// "km 3.00" or "Mile 2.00".
std::string splitLabel(const SMSplits& split);

}  // namespace race_results
