#pragma once

#include <cstdint>
#include <memory>

class SMRealTimeContext;
class SMSoundPlayer;

namespace stats {

// Workout type codes of SMWorkout.
inline constexpr std::int64_t kIntervalTrainingWorkout = 0;
inline constexpr std::int64_t kRaceAgainstWorkout = 1;
inline constexpr std::int64_t kCustomGoalWorkout = 2;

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

// Posts "WorkoutComplete".
void postWorkoutComplete();
// Says "workout summary, completed" and posts "WorkoutComplete": how a workout with a voice ends.
void announceWorkoutComplete(SMSoundPlayer& soundPlayer);

}  // namespace stats
