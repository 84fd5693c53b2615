/*
 * Drives the user's general metrics and the optional workout calculator in a fixed order for each
 * reset, pass and location update, then posts the stats update so observers see a finished state.
 * The injected factory makes the workout calculator once, in the constructor, and the typed
 * getters expose it through downcasts.
 */
#include "stats/real_time_activity_stats.h"

#include "data/workout.h"
#include "platform/environment.h"
#include "stats/custom_goal_real_time_stats.h"
#include "stats/interval_training_real_time_stats.h"
#include "stats/race_against_real_time_stats.h"
#include "stats/stats_notifications.h"

// currentUnit_ is initialised first, from the parameter before it is moved; the metrics are then
// built from the member, which by that time holds the context.
SMRealTimeActivityStats::SMRealTimeActivityStats(
    std::shared_ptr<SMRealTimeContext> realTimeContext,
    const WorkoutCalculatorFactory& makeWorkoutCalculator)
    : currentUnit_(realTimeContext->currentUnit()),
      realTimeContext_(std::move(realTimeContext)),
      usersCurrentMetrics_(realTimeContext_) {
    if (const auto& workout = realTimeContext_->currentActivityConfig().workoutInContext()) {
        workoutRealTimeStats_ = makeWorkoutCalculator(workout->type(), realTimeContext_);
    }
}

void SMRealTimeActivityStats::resetStats() {
    usersCurrentMetrics_.resetStats();
    if (workoutRealTimeStats_) workoutRealTimeStats_->resetStats();
    postUpdate();
}

void SMRealTimeActivityStats::resetStatsWithIncompleteActivity(
    const std::shared_ptr<SMActivity>& activity) {
    usersCurrentMetrics_.resetStatsWithIncompleteActivity(activity);
    // The workout calculator restarts from zero even for an incomplete activity, because its reset
    // takes no activity.
    if (workoutRealTimeStats_) workoutRealTimeStats_->resetStats();
    postUpdate();
}

void SMRealTimeActivityStats::triggerRecalculationOfStats() {
    currentUnit_ = realTimeContext_->currentUnit();
    // The clock is set before the pass so the general metrics are computed at this instant, ahead
    // of the workout calculator.
    usersCurrentMetrics_.setCurrentTime(platform::env().clock->now());
    usersCurrentMetrics_.triggerRecalculationOfStats();
    if (workoutRealTimeStats_) workoutRealTimeStats_->triggerRecalculationOfStats();
    postUpdate();
}

void SMRealTimeActivityStats::updateCurrentLocationStats() {
    usersCurrentMetrics_.updateCurrentLocationStats();
    postUpdate();
}

std::shared_ptr<SMIntervalTrainingRealTimeStats>
SMRealTimeActivityStats::intervalTrainingRealTimeStats() const {
    return std::dynamic_pointer_cast<SMIntervalTrainingRealTimeStats>(workoutRealTimeStats_);
}

std::shared_ptr<SMRaceAgainstRealTimeStats> SMRealTimeActivityStats::raceAgainstRealTimeStats()
    const {
    return std::dynamic_pointer_cast<SMRaceAgainstRealTimeStats>(workoutRealTimeStats_);
}

std::shared_ptr<SMCustomGoalRealTimeStats> SMRealTimeActivityStats::customGoalRealTimeStats()
    const {
    return std::dynamic_pointer_cast<SMCustomGoalRealTimeStats>(workoutRealTimeStats_);
}

void SMRealTimeActivityStats::postUpdate() const {
    platform::env().notifications->post(kActivityStatsUpdateNotification);
}
