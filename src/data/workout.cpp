/*
 * Typed accessors for a workout's links, built on the generic relationship calls of
 * data::ManagedObject. Only the parent profile is held in one of the workout's own attributes
 * (kParentProfile). The interval training, race and custom goal are reached through each of those
 * entities' kParentWorkout attribute, and the activities through SMActivity::kWorkout. Those links
 * are therefore read and written on the other entity's side.
 */
#include "data/workout.h"

#include "data/activity.h"
#include "data/custom_goal.h"
#include "data/interval_training.h"
#include "data/profile.h"
#include "data/race_against.h"

std::shared_ptr<SMProfile> SMWorkout::parentProfile() const {
    return toOne<SMProfile>(kParentProfile);
}
void SMWorkout::setParentProfile(const std::shared_ptr<SMProfile>& value) {
    setObjectAt(kParentProfile, value);
}
std::shared_ptr<SMIntervalTraining> SMWorkout::intervalTraining() const {
    // Read through SMIntervalTraining's kParentWorkout attribute rather than through any attribute
    // of the workout itself.
    return inverseToOne<SMIntervalTraining>(SMIntervalTraining::kParentWorkout);
}
void SMWorkout::setIntervalTraining(const std::shared_ptr<SMIntervalTraining>& value) {
    // Both the entity kind and its kParentWorkout attribute are passed. setRaceAgainst and
    // setCustomGoal follow the same pattern with their own entity.
    replaceInverseToOne(SMIntervalTraining::kEntity, SMIntervalTraining::kParentWorkout, value);
}
std::shared_ptr<SMRaceAgainst> SMWorkout::raceAgainst() const {
    return inverseToOne<SMRaceAgainst>(SMRaceAgainst::kParentWorkout);
}
void SMWorkout::setRaceAgainst(const std::shared_ptr<SMRaceAgainst>& value) {
    replaceInverseToOne(SMRaceAgainst::kEntity, SMRaceAgainst::kParentWorkout, value);
}
std::shared_ptr<SMCustomGoal> SMWorkout::customGoal() const {
    return inverseToOne<SMCustomGoal>(SMCustomGoal::kParentWorkout);
}
void SMWorkout::setCustomGoal(const std::shared_ptr<SMCustomGoal>& value) {
    replaceInverseToOne(SMCustomGoal::kEntity, SMCustomGoal::kParentWorkout, value);
}
std::vector<std::shared_ptr<SMActivity>> SMWorkout::activities() const {
    return toMany<SMActivity>(SMActivity::kWorkout);
}
void SMWorkout::addActivitiesObject(const std::shared_ptr<SMActivity>& value) {
    linkRelated(value, SMActivity::kWorkout);
}
void SMWorkout::removeActivitiesObject(const std::shared_ptr<SMActivity>& value) {
    unlinkRelated(value, SMActivity::kWorkout);
}
void SMWorkout::setActivities(const std::vector<std::shared_ptr<SMActivity>>& value) {
    // The vector is handed over as a braced begin/end range, so replaceRelated gets its own
    // container built from the same elements in the same order.
    replaceRelated(SMActivity::kEntity, SMActivity::kWorkout, {value.begin(), value.end()});
}
