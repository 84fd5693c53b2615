/*
 * Reads and writes the goal's parent workout through its kParentWorkout to-one attribute.
 */
#include "data/custom_goal.h"

#include "data/workout.h"

std::shared_ptr<SMWorkout> SMCustomGoal::parentWorkout() const {
    return toOne<SMWorkout>(kParentWorkout);
}
void SMCustomGoal::setParentWorkout(const std::shared_ptr<SMWorkout>& value) {
    setObjectAt(kParentWorkout, value);
}
