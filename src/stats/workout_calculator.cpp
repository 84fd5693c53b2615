#include "stats/workout_calculator.h"

namespace stats {

std::shared_ptr<WorkoutCalculator> makeWorkoutCalculator(
    std::int64_t /*workoutType*/, const std::shared_ptr<SMRealTimeContext>& /*context*/) {
    // The interval-training (type 0), race (1) and goal (2) calculators join here, chosen by
    // type; until then a recording with a workout runs on the general metrics alone.
    return nullptr;
}

}  // namespace stats
