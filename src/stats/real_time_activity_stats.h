#pragma once

#include <functional>
#include <memory>

#include "data/activity.h"
#include "stats/general_real_time_metrics.h"
#include "stats/real_time_context.h"
#include "stats/workout_calculator.h"

class SMCustomGoalRealTimeStats;
class SMIntervalTrainingRealTimeStats;
class SMRaceAgainstRealTimeStats;

// The hub of the live statistics, owned by the activity recorder: the user's general metrics
// and, when the recording has a workout, the one calculator of that workout type (chosen once,
// at creation). It drives them in a fixed order and posts "ActivityStatsUpdate" after each of
// its operations, once every calculator is done; observers run inside the call. Main thread
// only.
class SMRealTimeActivityStats {
  public:
    using WorkoutCalculatorFactory = std::function<std::shared_ptr<stats::WorkoutCalculator>(
        std::int64_t workoutType, const std::shared_ptr<SMRealTimeContext>& context)>;

    explicit SMRealTimeActivityStats(
        std::shared_ptr<SMRealTimeContext> realTimeContext,
        const WorkoutCalculatorFactory& makeWorkoutCalculator = stats::makeWorkoutCalculator);

    void resetStats();
    void resetStatsWithIncompleteActivity(const std::shared_ptr<SMActivity>& activity);
    // One pass: the general metrics at the current time (or the recorder's latest tick), then
    // the workout calculator.
    void triggerRecalculationOfStats();
    // A fix arrived while not recording: only the latest location moves.
    void updateCurrentLocationStats();

    // Distance unit of the context as of the latest pass: 1 kilometres, 0 miles.
    int currentUnit() const { return currentUnit_; }
    const std::shared_ptr<SMRealTimeContext>& realTimeContext() const { return realTimeContext_; }
    SMGeneralRealTimeMetrics& usersCurrentMetrics() { return usersCurrentMetrics_; }
    const SMGeneralRealTimeMetrics& usersCurrentMetrics() const { return usersCurrentMetrics_; }
    // The workout's calculator; nothing without a workout or for a type without one.
    const std::shared_ptr<stats::WorkoutCalculator>& workoutRealTimeStats() const {
        return workoutRealTimeStats_;
    }
    // The workout's calculator seen as the one of its type; null for any other type.
    std::shared_ptr<SMIntervalTrainingRealTimeStats> intervalTrainingRealTimeStats() const;
    std::shared_ptr<SMRaceAgainstRealTimeStats> raceAgainstRealTimeStats() const;
    std::shared_ptr<SMCustomGoalRealTimeStats> customGoalRealTimeStats() const;

  private:
    void postUpdate() const;

    int currentUnit_;
    std::shared_ptr<SMRealTimeContext> realTimeContext_;
    SMGeneralRealTimeMetrics usersCurrentMetrics_;
    std::shared_ptr<stats::WorkoutCalculator> workoutRealTimeStats_;
};
