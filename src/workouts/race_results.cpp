/*
 * Derives what the race screens show from a race's activities: it drops deleted records, orders
 * results by creation time, picks the shortest duration and the fastest split at each distance,
 * and formats durations and split labels. The functions keep no state. bestTime and bestSplits
 * rely on the order from resultsOf so that ties go to the earliest result.
 */
#include "workouts/race_results.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "data/unit.h"
#include "platform/date.h"

namespace race_results {

namespace {

constexpr const char* kDurationTemplate = "%s %s %s";
constexpr std::int64_t kKilometreUnit = 1;

// Writes into a fixed 128-byte buffer; snprintf truncates longer output and still terminates it.
std::string format(const char* pattern, auto... values) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, pattern, values...);
    return buffer;
}

// Splits marked deleted take no part in any comparison.
std::vector<std::shared_ptr<SMSplits>> liveSplits(const SMActivity& activity) {
    std::vector<std::shared_ptr<SMSplits>> splits;
    for (const auto& split : activity.splits()) {
        if (!split->deleted()) splits.push_back(split);
    }
    return splits;
}

}  // namespace

std::vector<std::shared_ptr<SMActivity>> resultsOf(const SMWorkout& race) {
    std::vector<std::shared_ptr<SMActivity>> results;
    for (const auto& activity : race.activities()) {
        if (!activity->deleted()) results.push_back(activity);
    }
    std::stable_sort(results.begin(), results.end(), [](const auto& left, const auto& right) {
        return left->createdTime().value_or(platform::Date()) <
               right->createdTime().value_or(platform::Date());
    });
    return results;
}

std::string bestDurationText(std::int64_t seconds) {
    // Negative durations are clamped to zero.
    seconds = std::max<std::int64_t>(seconds, 0);
    // For example, 3903 seconds gives 1 hour, 5 minutes and 3 seconds.
    const auto hours = seconds / 3600;
    const auto minutes = seconds % 3600 / 60;
    const auto rest = seconds % 60;
    const std::string hoursText = hours > 0 ? format("%d hrs", static_cast<int>(hours)) : "";
    const std::string minutesText = minutes > 0 ? format("%d min", static_cast<int>(minutes)) : "";
    const std::string secondsText = rest > 0 ? format("%d sec", static_cast<int>(rest)) : "";
    // Zero parts become empty texts but the template's spaces stay, so 300 seconds gives " 5 min "
    // and 0 gives two spaces.
    return format(kDurationTemplate, hoursText.c_str(), minutesText.c_str(), secondsText.c_str());
}

std::shared_ptr<SMActivity> bestTime(const std::vector<std::shared_ptr<SMActivity>>& results) {
    std::shared_ptr<SMActivity> best;
    for (const auto& result : results) {
        // Durations are compared as int64, so any fractional part is truncated first. Strict
        // less-than keeps the first of equal results.
        if (!best || static_cast<std::int64_t>(result->duration()) <
                         static_cast<std::int64_t>(best->duration())) {
            best = result;
        }
    }
    return best;
}

std::vector<BestSplit> bestSplits(const std::vector<std::shared_ptr<SMActivity>>& results) {
    // The first result's live splits decide which distances appear at all.
    if (results.empty()) return {};
    const std::int64_t preferredUnit = SMUnit::getCurrentDistanceUnit();
    auto positions = liveSplits(*results.front());
    // Tuple order puts the preferred unit first (false sorts before true), then groups by unit,
    // then orders by distance. For example, with miles preferred: Mile 1, Mile 2, km 1, km 5.
    std::sort(positions.begin(), positions.end(), [&](const auto& left, const auto& right) {
        return std::tuple(left->distanceUnit() != preferredUnit, left->distanceUnit(),
                          left->distance()) < std::tuple(right->distanceUnit() != preferredUnit,
                                                         right->distanceUnit(), right->distance());
    });
    std::vector<BestSplit> best;
    for (const auto& position : positions) {
        // The first result's own split is the starting candidate. Meeting it again in the loop
        // changes nothing, because only a strictly faster time replaces it.
        BestSplit fastest{position, results.front()};
        for (const auto& result : results) {
            for (const auto& split : liveSplits(*result)) {
                // Unit and distance must match exactly; near-equal distances count as different.
                if (split->distanceUnit() != position->distanceUnit() ||
                    split->distance() != position->distance()) {
                    continue;
                }
                // Strict comparison keeps the earliest result among equal times, given the order
                // from resultsOf.
                if (split->duration() < fastest.split->duration()) fastest = {split, result};
            }
        }
        best.push_back(fastest);
    }
    return best;
}

std::string splitLabel(const SMSplits& split) {
    // The kilometre unit constant selects "km"; every other unit is labelled "Mile". Both use two
    // decimals, so 3 gives "km 3.00".
    return format(split.distanceUnit() == kKilometreUnit ? "km %.2f" : "Mile %.2f",
                  static_cast<double>(split.distance()));
}

}  // namespace race_results
