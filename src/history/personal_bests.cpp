#include "history/personal_bests.h"

#include <map>

#include "data/activity_dao.h"
#include "data/unit.h"

namespace {

// One candidate's time to reach each whole unit: entry k-1 holds the sum of splits 1..k. The
// times stop at the first k without exactly one split of that ordinal (not soft-deleted, in the
// current unit).
struct CandidateTimes {
    std::shared_ptr<SMActivity> activity;
    std::vector<double> cumulative;
};

CandidateTimes timesOf(const std::shared_ptr<SMActivity>& activity,
                       const std::vector<SMSplitTime>& splits, int distanceUnit) {
    std::map<std::int64_t, std::vector<std::int64_t>> durationsByOrdinal;
    for (const auto& split : splits) {
        if (split.deleted || split.distanceUnit != distanceUnit) continue;
        durationsByOrdinal[split.distance].push_back(split.duration);
    }
    CandidateTimes times{activity, {}};
    double total = 0;
    for (std::int64_t k = 1;; ++k) {
        const auto found = durationsByOrdinal.find(k);
        if (found == durationsByOrdinal.end() || found->second.size() != 1) break;
        total += static_cast<double>(found->second.front());
        times.cumulative.push_back(total);
    }
    return times;
}

// Newest created first, so that on equal times the first met keeps the best.
std::vector<CandidateTimes> candidates(const std::shared_ptr<SMActivityType>& activityType,
                                       const std::shared_ptr<SMRaceAgainst>& raceAgainst) {
    std::vector<CandidateTimes> result;
    if (!activityType && !raceAgainst) return result;
    SMActivityDAO dao;
    std::vector<std::shared_ptr<SMActivity>> chosen;
    for (const auto& activity : dao.getActivitiesListWithError(nullptr, false)) {
        const bool candidate = raceAgainst ? activity->raceAgainstTrack() == raceAgainst
                                           : activity->activityType() == activityType;
        if (candidate) chosen.push_back(activity);
    }
    // The splits of every candidate in one read rather than one read per candidate.
    const auto splits = dao.getSplitTimesOfActivities(chosen);
    const int unit = SMUnit::getCurrentDistanceUnit();
    const std::vector<SMSplitTime> none;
    for (const auto& activity : chosen) {
        const auto found = splits.find(activity->objectID());
        result.push_back(timesOf(activity, found == splits.end() ? none : found->second, unit));
    }
    return result;
}

std::optional<SMPersonalBestResult> bestOf(const std::vector<CandidateTimes>& candidates,
                                           int distance) {
    if (distance < 1) return std::nullopt;
    std::optional<SMPersonalBestResult> best;
    double bestTime = SMPersonalBests::kNoBestYet;
    for (const auto& candidate : candidates) {
        if (candidate.cumulative.size() < static_cast<std::size_t>(distance)) continue;
        const double total = candidate.cumulative[distance - 1];
        if (total < bestTime) {
            bestTime = total;
            best = SMPersonalBestResult{candidate.activity, static_cast<float>(distance), total};
        }
    }
    return best;
}

}  // namespace

std::optional<SMPersonalBestResult> SMPersonalBests::loadBestTimeActivityType(
    const std::shared_ptr<SMActivityType>& activityType,
    const std::shared_ptr<SMRaceAgainst>& orRaceAgainst, int forDistance) const {
    return bestOf(candidates(activityType, orRaceAgainst), forDistance);
}

std::vector<SMPersonalBestResult>
SMPersonalBests::getTopDistanceTimesForCurrentProfileAndActivityType(
    const std::shared_ptr<SMActivityType>& activityType) const {
    return topDistanceTimes(activityType, nullptr);
}

std::vector<SMPersonalBestResult>
SMPersonalBests::getTopDistanceTimesForCurrentProfileAndRaceAgainst(
    const std::shared_ptr<SMRaceAgainst>& raceAgainst) const {
    return topDistanceTimes(nullptr, raceAgainst);
}

std::vector<SMPersonalBestResult> SMPersonalBests::topDistanceTimes(
    const std::shared_ptr<SMActivityType>& activityType,
    const std::shared_ptr<SMRaceAgainst>& raceAgainst) const {
    // The splits are read once per candidate rather than once per candidate and distance: the
    // same answers without the cost growing with the square of the longest activity.
    const auto all = candidates(activityType, raceAgainst);
    std::vector<SMPersonalBestResult> list;
    list.reserve(10);
    for (int distance = 1;; ++distance) {
        auto best = bestOf(all, distance);
        if (!best) break;
        list.push_back(std::move(*best));
    }
    return list;
}
