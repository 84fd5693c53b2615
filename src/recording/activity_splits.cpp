/*
 * Copies the live statistics into the stored activity summary and cuts kilometre and mile splits
 * as the distance passes whole units. `recalculateSplits` turns the live distance, which is in the
 * user's unit, into both kilometres and miles, and hands each to `cutSplit` with that kind's own
 * counter and last-cut time. `cutSplit` creates a split record through the context's DAO, anchored
 * at the front sample of the current segment, and adds it to the live list only when its unit is
 * the user's. `continueAfterStoredSplits` rebuilds the counters and last-cut times from stored
 * splits.
 */
#include "recording/activity_splits.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "stats/unit_factors.h"

void updateActivitySummary(SMActivity& activity, const SMGeneralRealTimeMetrics& metrics,
                           const SMRealTimeContext& context) {
    const bool miles = context.currentUnit() != stats::kKilometreUnit;
    const bool feet = context.currentAltitudeUnit() == stats::kFeetUnit;
    activity.setDuration(std::trunc(metrics.statTotalElapsedTime()));
    activity.setBurned(metrics.statCaloriesBurned());
    // The live distance is in the user's unit, so miles are divided back into kilometres: 6.2
    // miles become 10 km.
    activity.setKmDistance(metrics.statDistance() / (miles ? stats::kMilesPerKilometre : 1.0));
    // Seconds per mile are fewer seconds per kilometre: a kilometre is 0.62 miles long.
    activity.setAvgPace(metrics.statAveragePace() * (miles ? stats::kMilesPerKilometre : 1.0));
    activity.setMetersClimbed(metrics.statClimbed() / (feet ? stats::kFeetPerMetre : 1.0));
}

void SMActivitySplits::recalculateSplits(SMRealTimeContext& context,
                                         SMGeneralRealTimeMetrics& metrics) {
    const double distance = metrics.statDistance();
    const bool kilometres = context.currentUnit() == stats::kKilometreUnit;
    const double km = kilometres ? distance : distance / stats::kMilesPerKilometre;
    const double miles = kilometres ? distance * stats::kMilesPerKilometre : distance;
    cutSplit(km, kKilometreSplit, kmsplits_, statLastSplitElapsedTimeKM_, context, metrics);
    cutSplit(miles, kMileSplit, milessplits_, statLastSplitElapsedTimeMiles_, context, metrics);
}

void SMActivitySplits::cutSplit(double distance, int distanceUnit, float& splitCount,
                                double& lastSplitTime, SMRealTimeContext& context,
                                SMGeneralRealTimeMetrics& metrics) {
    // A split is due once the distance is a whole unit past the counter. With a counter of 2 and a
    // distance of 3.4, one split numbered 3 is cut. With a distance of 5.2, splits 3, 4 and 5 are
    // cut over three updates.
    if (distance - splitCount < 1) return;
    // The number advances even when no record can be made, so a later split keeps its place.
    splitCount += 1;
    auto& dao = context.activityDAO();
    const auto samples = dao.getOrderGPSDataForTimedSegment(context.currentTimeSegment(), false);
    // When no record is made, `lastSplitTime` stays put, so the next split's duration also covers
    // this one's stretch.
    if (samples.empty()) return;
    auto split = dao.createSMSplitWithActivity(context.currentActivity(), samples.front());
    if (!split) return;
    split->setDistance(static_cast<std::int64_t>(splitCount));
    split->setDistanceUnit(distanceUnit);
    split->setDuration(static_cast<std::int64_t>(metrics.statTotalElapsedTime() - lastSplitTime));
    lastSplitTime = metrics.statTotalElapsedTime();
    const int liveUnit = context.currentUnit() == stats::kKilometreUnit ? kKilometreSplit : kMileSplit;
    // Both kinds are stored, but only the kind matching the current display unit reaches the live
    // list.
    if (distanceUnit == liveUnit) metrics.splits().push_back(split);
}

void SMActivitySplits::continueAfterStoredSplits(
    const std::vector<std::shared_ptr<SMSplits>>& stored) {
    *this = SMActivitySplits();
    for (const auto& split : stored) {
        const bool km = split->distanceUnit() == kKilometreSplit;
        float& count = km ? kmsplits_ : milessplits_;
        double& lastTime = km ? statLastSplitElapsedTimeKM_ : statLastSplitElapsedTimeMiles_;
        // The counter takes the highest stored number of its kind, so stored splits need not be in
        // order.
        count = std::max(count, static_cast<float>(split->distance()));
        // Split durations add up to the elapsed time at the newest cut (to whole seconds).
        lastTime += static_cast<double>(split->duration());
    }
}
