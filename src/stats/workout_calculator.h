#pragma once

#include <cstdint>
#include <memory>

class SMRealTimeContext;

namespace stats {

// The live progress of the chosen workout (interval training, race against an earlier activity
// or goal), recalculated by the hub after the general metrics of each pass. It reads the
// activity's stored totals, which the recorder refreshes after every pass, so it sees those of
// the previous pass. Main thread only.
class WorkoutCalculator {
  public:
    virtual ~WorkoutCalculator() = default;
    virtual void resetStats() = 0;
    virtual void triggerRecalculationOfStats() = 0;
};

// The calculator for a workout of type `workoutType`, created on `context`; nothing for a type
// without one.
std::shared_ptr<WorkoutCalculator> makeWorkoutCalculator(
    std::int64_t workoutType, const std::shared_ptr<SMRealTimeContext>& context);

}  // namespace stats
