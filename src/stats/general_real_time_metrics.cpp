/*
 * Computes the live statistics of a recording in passes. triggerRecalculationOfStats, or
 * recalculateAt for an import, supplies the segments and feeds new samples into the sample index;
 * recalculate then evaluates everything at currentTime_ in a fixed order. The order matters
 * because each step reads fields an earlier one has just written: speed before paces, distance
 * before averages, averages before calories. Both resets share resetSharedState, and
 * resetStatsWithIncompleteActivity then seeds the totals from the stored activity instead of
 * zeroing them.
 */
#include "stats/general_real_time_metrics.h"

#include <algorithm>
#include <cmath>

#include "data/activity_type.h"
#include "data/profile.h"
#include "platform/environment.h"
#include "stats/calorie_table.h"
#include "stats/unit_factors.h"

namespace {

// Speeds (units per hour) that a single step may rise or fall and still count as a new maximum;
// larger jumps are positioning noise.
constexpr float kMaxSpeedJumpKilometresPerHour = 3;
constexpr float kMaxSpeedJumpMilesPerHour = 2;

}  // namespace

SMGeneralRealTimeMetrics::SMGeneralRealTimeMetrics(
    std::shared_ptr<SMRealTimeContext> realTimeContext)
    : realTimeContext_(std::move(realTimeContext)), locationRealtimeStats_(realTimeContext_) {
    resetStats();
}

float SMGeneralRealTimeMetrics::paceFromSpeed(float speed) {
    // Example: 10 km/h gives 60 / 10 = 6 minutes, times 60 = 360 seconds per kilometre. Every
    // caller in this file skips speed 0.
    return std::round((60.0f / speed) * 60.0f);
}

float SMGeneralRealTimeMetrics::paceBarHeight(float pace, float averagePace) {
    // Without an average pace every minute is off the scale, as a minute twice as slow is.
    if (pace == 0 || averagePace == 0) return 1.0f;
    // Example: with an average of 300 s, a pace of 300 gives 100*300/600 = 50, so height 50. A
    // pace of 150 gives height 75. A pace of 600 reaches 100, is capped at 99, and gives height 1.
    return 100 - std::min(99.0f, 100 * pace / (2 * averagePace));
}

void SMGeneralRealTimeMetrics::resetSharedState() {
    statCurrentSpeed_ = statMaxSpeed_ = statAverageSpeed_ = 0;
    statCurrentPace_ = statMaxPace_ = 0;
    statLastMinuteAvgSpeed_ = statLastMinuteAvgPace_ = 0;
    statCountDownTime_ = 0;
    previousStatCurrentSpeed_ = previousStatDistance_ = 0;
    paceIntervalCurrenDistanceMarker_ = 0;
    // A reset measures from now; later passes take their instant from setCurrentTime or
    // recalculateAt.
    currentTime_ = platform::env().clock->now();
    paceSpeedIntervals_.fill(0);
    paceSpeedIntervalsActualValues_.fill(0);
    // Starting at 1 means the first chart step happens once elapsed time exceeds 60 s.
    paceIntervalCurrentMinute_ = 1;
    samples_.clear();
}

void SMGeneralRealTimeMetrics::resetStats() {
    resetSharedState();
    statTotalElapsedTime_ = 0;
    statDistance_ = 0;
    statAveragePace_ = 0;
    statClimbed_ = 0;
    statCaloriesBurned_ = 0;
    statSteps_ = 0;
    splits_.clear();
    locationRealtimeStats_.resetStats();
}

void SMGeneralRealTimeMetrics::resetStatsWithIncompleteActivity(
    const std::shared_ptr<SMActivity>& activity) {
    if (!activity) {
        resetStats();
        return;
    }
    resetSharedState();
    // Any unit other than kilometres is taken as miles, as everywhere else in this file.
    const bool miles = realTimeContext_->currentUnit() != stats::kKilometreUnit;
    const bool feet = realTimeContext_->currentAltitudeUnit() == stats::kFeetUnit;
    statTotalElapsedTime_ = activity->duration();
    statSteps_ = activity->steps();
    // Stored per kilometre; a mile takes 1/0.62 times as long.
    statAveragePace_ =
        static_cast<float>(activity->avgPace() / (miles ? stats::kMilesPerKilometre : 1));
    statDistance_ =
        static_cast<float>(activity->kmDistance() * (miles ? stats::kMilesPerKilometre : 1));
    statCaloriesBurned_ = static_cast<float>(activity->burned());
    statClimbed_ =
        static_cast<float>(activity->metersClimbed() * (feet ? stats::kFeetPerMetre : 1));
    splits_.clear();
    // Splits are fetched for the activity, and only those in the current unit are kept, so the
    // live list matches what is displayed.
    for (auto& split :
         realTimeContext_->activityDAO().getOrderedSMSplitsWithActivity(activity, true)) {
        if (split->distanceUnit() == realTimeContext_->currentUnit())
            splits_.push_back(std::move(split));
    }
    locationRealtimeStats_.resetStatsWithIncompleteActivity(activity);
}

void SMGeneralRealTimeMetrics::setCurrentTime(platform::Date time) {
    auto& defaults = *platform::env().defaults;
    // A stored recorder tick overrides `time` once. If the key holds no readable date, `time` is
    // used. Because the key is removed, later calls use `time` until a new tick is stored.
    if (defaults.hasKey(kEndDateKey)) {
        currentTime_ = defaults.dateForKey(kEndDateKey).value_or(time);
        defaults.removeObject(kEndDateKey);
    } else {
        currentTime_ = time;
    }
}

void SMGeneralRealTimeMetrics::triggerRecalculationOfStats() {
    // Ten passes a second would read the store ten times a second for what changes about once:
    // the segments and the new samples are read when a save of this thread stored samples or
    // segments, for another activity, and otherwise once a second of recording, so that what
    // other threads or programs store still shows within a second.
    const auto& activity = realTimeContext_->currentActivity();
    // readAt_ is empty after construction, so the first pass always reads. The absolute value lets
    // a clock that moved backwards also trigger a read after a second.
    const bool due = samples_.needsRefresh() || activity != readActivity_ || !readAt_ ||
                     std::abs(currentTime_.timeIntervalSinceDate(*readAt_)) >= kStoreReadInterval;
    if (due) {
        // Segments are cleared first, so a pass without an activity evaluates no segments rather
        // than those of the previous activity.
        readSegments_.clear();
        if (activity) readSegments_ = activity->timedSegments();
        samples_.refresh(realTimeContext_->activityDAO(), activity, readSegments_);
        readActivity_ = activity;
        readAt_ = currentTime_;
    }
    // Between reads the cached segments are reused; countBefore still limits samples to
    // currentTime_, so an advancing clock changes the results without a new read.
    recalculate(readSegments_);
}

void SMGeneralRealTimeMetrics::recalculateAt(
    platform::Date time, const std::vector<std::shared_ptr<SMTimedSegment>>& segments,
    const std::vector<std::shared_ptr<SMGPSData>>& newSamples) {
    currentTime_ = time;
    // Without a current activity the given samples are not added; only the clock and the segments
    // affect this pass.
    if (const auto& activity = realTimeContext_->currentActivity()) {
        for (const auto& sample : newSamples) samples_.add(*activity, *sample);
    }
    recalculate(segments);
}

void SMGeneralRealTimeMetrics::recalculate(
    const std::vector<std::shared_ptr<SMTimedSegment>>& segments) {
    const auto& activity = realTimeContext_->currentActivity();
    std::vector<LoadedSegment> loaded;
    loaded.reserve(segments.size());
    for (const auto& segment : segments) {
        // Segments the index holds no samples for are skipped. The count covers only samples
        // captured before currentTime_, so samples after a played-back clock are ignored.
        if (const auto* samples = samples_.samplesOf(*segment)) {
            loaded.push_back({samples, samples->countBefore(currentTime_)});
        }
    }
    LoadedSegment current{nullptr, 0};
    // The current segment is looked up on its own because current speed uses only the last two
    // samples of the segment being recorded.
    if (const auto& segment = realTimeContext_->currentTimeSegment()) {
        if (const auto* samples = samples_.samplesOf(*segment)) {
            current = {samples, samples->countBefore(currentTime_)};
        }
    }

    // Set from the index's sample count, not from a pedometer.
    statSteps_ = static_cast<std::int64_t>(samples_.sampleCount());
    statTotalElapsedTime_ = elapsedTime(segments);
    updateCurrentAndMaximumSpeed(current);
    updatePaces();
    updateDistance(loaded);
    updateAverages();
    if (activity) updateCalories(*activity);
    updateClimb(loaded);
    // At most one chart step per pass. After a jump from 70 s to 250 s of elapsed time, the minute
    // goes from 1 to 2 on this pass, then one further minute on each following pass while it stays
    // below elapsed / 60.
    if (paceIntervalCurrentMinute_ < statTotalElapsedTime_ / 60) advancePaceChart();
    locationRealtimeStats_.triggerRecalculationOfStats();
}

double SMGeneralRealTimeMetrics::elapsedTime(
    const std::vector<std::shared_ptr<SMTimedSegment>>& segments) const {
    // A segment that starts after the evaluated instant (a clock played back into a pause)
    // adds nothing rather than taking time away.
    double sum = 0;
    for (const auto& segment : segments) {
        // Segments without a start are skipped. An open segment, or one ending after currentTime_,
        // is counted up to currentTime_ and ends the sum. Example: segments 0-60 s and 90 s-open,
        // evaluated at 120 s, give 60 + 30 = 90.
        const auto start = segment->startTime();
        if (!start) continue;
        const auto end = segment->endTime().value_or(currentTime_);
        if (end > currentTime_) {
            return sum + std::max(0.0, currentTime_.timeIntervalSinceDate(*start));
        }
        sum += std::max(0.0, end.timeIntervalSinceDate(*start));
    }
    return sum;
}

void SMGeneralRealTimeMetrics::updateCurrentAndMaximumSpeed(LoadedSegment current) {
    const bool kilometres = realTimeContext_->currentUnit() == stats::kKilometreUnit;
    // Fewer than two samples sets the speed to 0 and keeps the last real speed as the previous
    // one.
    if (current.count < 2) {
        previousStatCurrentSpeed_ = statCurrentSpeed_;
        statCurrentSpeed_ = 0;
    } else {
        const auto& last = (*current.samples)[current.count - 1];
        const auto& before = (*current.samples)[current.count - 2];
        // Speed changes only when both samples report the same horizontal accuracy; otherwise the
        // last speed stays.
        if (last.horizontalAccuracy == before.horizontalAccuracy) {
            // The earlier sample carries the distance to the later one.
            const double metres = before.distance;
            const double seconds = last.timecaptured.timeIntervalSinceDate(before.timecaptured);
            // A step needs more than 0.1 m over more than 0.1 s, or any distance over more than a
            // second, so standing still for 2 s gives speed 0. Example: 5 m over 2 s is 2.5 m/s,
            // or 9 km/h.
            if ((metres > 0.1 && seconds > 0.1) || seconds > 1.0) {
                const float speed = static_cast<float>(metres / seconds) *
                                    (kilometres ? stats::kKilometresPerHourPerMetrePerSecond
                                                : stats::kMilesPerHourPerMetrePerSecond);
                // The previous speed is overwritten only when the speed changes, so repeated
                // passes over the same samples keep measuring the jump against the speed before.
                if (speed != statCurrentSpeed_) {
                    previousStatCurrentSpeed_ = statCurrentSpeed_;
                    statCurrentSpeed_ = speed;
                }
            }
        }
    }
    // A new maximum needs a nonzero previous speed and a change within the limit. In kilometres, 8
    // to 10.5 km/h counts (2.5 <= 3) but 5 to 12 does not, so the first speed after a stop never
    // becomes the maximum.
    if (statCurrentSpeed_ > statMaxSpeed_ && previousStatCurrentSpeed_ != 0) {
        const float jump = statCurrentSpeed_ - previousStatCurrentSpeed_;
        const float limit = kilometres ? kMaxSpeedJumpKilometresPerHour : kMaxSpeedJumpMilesPerHour;
        if (jump >= -limit && jump <= limit) statMaxSpeed_ = statCurrentSpeed_;
    }
}

void SMGeneralRealTimeMetrics::updatePaces() {
    statCurrentPace_ = statCurrentSpeed_ > 0 ? paceFromSpeed(statCurrentSpeed_) : 0;
    // Best pace is seeded once from the maximum speed and afterwards only lowered by a current
    // pace that is faster and above 0.1 s.
    if (statMaxPace_ == 0 && statMaxSpeed_ > 0.1f) statMaxPace_ = paceFromSpeed(statMaxSpeed_);
    if (statMaxPace_ > statCurrentPace_ && statCurrentPace_ > 0.1f) statMaxPace_ = statCurrentPace_;
}

void SMGeneralRealTimeMetrics::updateDistance(const std::vector<LoadedSegment>& loaded) {
    previousStatDistance_ = statDistance_;
    double metres = 0;
    // Summed over every loaded segment, each limited to its samples before currentTime_. Example:
    // 2500 m gives 2.5 km, or about 1.55 miles.
    for (const auto& segment : loaded) metres += segment.samples->distanceOfFirst(segment.count);
    if (metres > 0) {
        const bool miles = realTimeContext_->currentUnit() != stats::kKilometreUnit;
        statDistance_ = static_cast<float>(metres * stats::kKilometresPerMetre *
                                           (miles ? stats::kMilesPerKilometre : 1));
    } else {
        statDistance_ = 0;
    }
}

void SMGeneralRealTimeMetrics::updateAverages() {
    // Recomputed only when distance changed, so standing still keeps the last average instead of
    // letting it fall with elapsed time. Example: 3 km over 1200 s gives 3 / 1200 * 3600 = 9 km/h,
    // and so a pace of 400 s.
    if (statDistance_ != previousStatDistance_) {
        statAverageSpeed_ =
            statDistance_ != 0 && statTotalElapsedTime_ != 0
                ? static_cast<float>(statDistance_ / statTotalElapsedTime_ * 60 * 60)
                : 0;
    }
    // With an average of 0 the previous pace stays, including one seeded from a stored activity.
    if (statAverageSpeed_ != 0) statAveragePace_ = paceFromSpeed(statAverageSpeed_);
}

void SMGeneralRealTimeMetrics::updateCalories(const SMActivity& activity) {
    // The negated test also returns on NaN, so calories are only updated while moving.
    if (!(statCurrentSpeed_ > 0)) return;
    const bool kilometres = realTimeContext_->currentUnit() == stats::kKilometreUnit;
    // The factor table is keyed on the average speed in miles per hour, whatever the display unit.
    const float milesPerHour =
        kilometres ? static_cast<float>(statAverageSpeed_ * stats::kMilesPerKilometre)
                   : statAverageSpeed_;
    const auto type = activity.activityType();
    const float factor = stats::calorieFactor(type ? type->upperCaseLabel() : "", milesPerHour);
    const auto profile = activity.parentProfile();
    const double weight =
        stats::calorieWeight(profile ? profile->weight() : 0, profile ? profile->sex() : 0);
    // Example: factor 8, 70 kg, 1800 s gives 8 * 70 / 3600 * 1800 = 280 kcal. The total only
    // rises, so a slower average never lowers it and a stored total stays until it is exceeded.
    const double candidate = statTotalElapsedTime_ * (factor * weight / 60 / 60);
    if (candidate > statCaloriesBurned_) statCaloriesBurned_ = static_cast<float>(candidate);
}

void SMGeneralRealTimeMetrics::updateClimb(const std::vector<LoadedSegment>& loaded) {
    double metres = 0;
    for (const auto& segment : loaded) metres += segment.samples->climbOfFirst(segment.count);
    if (metres > 0) {
        const bool feet = realTimeContext_->currentAltitudeUnit() == stats::kFeetUnit;
        statClimbed_ = static_cast<float>(metres * (feet ? stats::kFeetPerMetre : 1));
    } else {
        statClimbed_ = 0;
    }
}

void SMGeneralRealTimeMetrics::advancePaceChart() {
    ++paceIntervalCurrentMinute_;
    // The distance gained since the last chart step, times 60, gives units per hour if the step
    // spans one minute. Example: 0.15 km gives 9 km/h and a pace of 400 s.
    statLastMinuteAvgSpeed_ = (statDistance_ - paceIntervalCurrenDistanceMarker_) * 60;
    statLastMinuteAvgPace_ =
        statLastMinuteAvgSpeed_ == 0 ? 0 : paceFromSpeed(statLastMinuteAvgSpeed_);
    paceIntervalCurrenDistanceMarker_ = statDistance_;
    // The oldest minute drops off the front, and the newest is written at index 17.
    std::shift_left(paceSpeedIntervalsActualValues_.begin(), paceSpeedIntervalsActualValues_.end(),
                    1);
    paceSpeedIntervalsActualValues_.back() = statLastMinuteAvgPace_;
    // All bars are recomputed because their heights are relative to the current average pace.
    for (std::size_t minute = 0; minute < kPaceChartMinutes; ++minute) {
        paceSpeedIntervals_[minute] =
            paceBarHeight(paceSpeedIntervalsActualValues_[minute], statAveragePace_);
    }
}
