/*
 * Tracks progress towards the workout's custom goal. The constructor reads the goal once from the
 * context's workout and caches its targets. Each recalculation compares the current activity's
 * stored distance or duration with them. Reaching a target goes through complete(), which pins the
 * percentage at 100 and posts completion; below the target the percentage is stored as it is.
 */
#include "stats/custom_goal_real_time_stats.h"

#include "data/custom_goal.h"
#include "data/workout.h"
#include "stats/unit_factors.h"

namespace {

// How close to a distance goal counts as there: GPS distances are not finer than this.
constexpr double kDistanceToleranceKm = 0.01;
constexpr double kFullPercentage = 100.0;

}  // namespace

SMCustomGoalRealTimeStats::SMCustomGoalRealTimeStats(
    std::shared_ptr<SMRealTimeContext> realTimeContext)
    : realTimeContext_(std::move(realTimeContext)) {
    const auto& workout = realTimeContext_->currentActivityConfig().workoutInContext();
    const auto goal = workout ? workout->customGoal() : nullptr;
    hasGoal_ = goal != nullptr;
    if (goal) {
        // A goal without a value counts as 0. A distance goal of 0 is then reached at the first
        // pass, and a time goal of 0 at the first recorded second.
        const double value = goal->value().value_or(0.0);
        isDistanceType_ = goal->type() == SMCustomGoal::kDistanceGoal;
        if (isDistanceType_) {
            targetDistanceKm_ = static_cast<float>(value);
            // The target is kept in kilometres for the comparison against kmDistance, and in the
            // context's unit for the getter.
            targetDistance_ = static_cast<float>(
                stats::kilometresInUnit(targetDistanceKm_, realTimeContext_->currentUnit()));
        } else {
            targetTime_ = static_cast<float>(value);
        }
    }
    resetStats();
}

void SMCustomGoalRealTimeStats::triggerRecalculationOfStats() {
    const auto& activity = realTimeContext_->currentActivity();
    if (!activity || !hasGoal_) return;
    double percentage = 0;
    if (isDistanceType_) {
        const double covered = activity->kmDistance();
        // Example: a target of 5 km with 4.995 km covered leaves 0.005 < 0.01, so the goal
        // completes although the percentage would be 99.9.
        if (static_cast<double>(targetDistanceKm_) - covered < kDistanceToleranceKm) {
            complete();
            return;
        }
        // Example: 2.5 of 5 km gives 50.
        percentage = covered / targetDistanceKm_ * kFullPercentage;
    } else {
        const double duration = activity->duration();
        // A time goal of 0 is reached by the first recorded second; before it there is
        // nothing to show but 0 %.
        if (targetTime_ <= 0) {
            if (duration > 0) complete();
            return;
        }
        percentage = duration / targetTime_ * kFullPercentage;
    }
    if (percentage >= kFullPercentage) {
        complete();
    } else {
        percentageComplete_ = static_cast<float>(percentage);
    }
}

void SMCustomGoalRealTimeStats::complete() {
    percentageComplete_ = static_cast<float>(kFullPercentage);
    stats::postWorkoutComplete();
}
