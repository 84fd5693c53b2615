#pragma once

#include <memory>

#include "stats/real_time_context.h"
#include "stats/workout_calculator.h"

// Progress towards a distance or time goal, from the activity's stored totals. When the goal is
// reached it shows 100 % and posts "WorkoutComplete" (at every pass from then on; the recorder
// stops at the first). A distance goal counts as reached within 10 metres. A goal of 0 is
// reached at the first pass (a time goal once a second has been recorded; until then it shows
// 0 %). Main thread only.
class SMCustomGoalRealTimeStats : public stats::WorkoutCalculator {
  public:
    // Reads the goal of the context's workout once; a workout without one never completes.
    explicit SMCustomGoalRealTimeStats(std::shared_ptr<SMRealTimeContext> realTimeContext);

    void resetStats() override { percentageComplete_ = 0; }
    void triggerRecalculationOfStats() override;

    bool isDistanceType() const { return isDistanceType_; }
    // The distance target in the context's unit (kilometres or miles).
    float targetDistance() const { return targetDistance_; }
    float targetDistanceKm() const { return targetDistanceKm_; }
    // The time target in seconds.
    float targetTime() const { return targetTime_; }
    // 0-100.
    float percentageComplete() const { return percentageComplete_; }

  private:
    void complete();

    std::shared_ptr<SMRealTimeContext> realTimeContext_;
    bool hasGoal_ = false;
    bool isDistanceType_ = false;
    float targetDistanceKm_ = 0;
    float targetDistance_ = 0;
    float targetTime_ = 0;
    float percentageComplete_ = 0;
};
