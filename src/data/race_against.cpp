/*
 * Resolves and sets the race's two to-one links, the activity raced against and the owning
 * workout, by their attribute positions.
 */
#include "data/race_against.h"

#include "data/activity.h"
#include "data/workout.h"

std::shared_ptr<SMActivity> SMRaceAgainst::track() const {
    return toOne<SMActivity>(kTrack);
}
void SMRaceAgainst::setTrack(const std::shared_ptr<SMActivity>& value) {
    setObjectAt(kTrack, value);
}
std::shared_ptr<SMWorkout> SMRaceAgainst::parentWorkout() const {
    return toOne<SMWorkout>(kParentWorkout);
}
void SMRaceAgainst::setParentWorkout(const std::shared_ptr<SMWorkout>& value) {
    setObjectAt(kParentWorkout, value);
}
