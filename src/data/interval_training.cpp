/*
 * Relation accessors for an interval training. The parent workout is a to-one link kept as a
 * record ID in kParentWorkout. The pace intervals are the SMPaceInterval records whose
 * kParentIntervalTraining holds this training's ID.
 */
#include "data/interval_training.h"

#include "data/pace_interval.h"
#include "data/workout.h"

std::shared_ptr<SMWorkout> SMIntervalTraining::parentWorkout() const {
    return toOne<SMWorkout>(kParentWorkout);
}
void SMIntervalTraining::setParentWorkout(const std::shared_ptr<SMWorkout>& value) {
    setObjectAt(kParentWorkout, value);
}
std::vector<std::shared_ptr<SMPaceInterval>> SMIntervalTraining::paceIntervals() const {
    return toMany<SMPaceInterval>(SMPaceInterval::kParentIntervalTraining);
}
void SMIntervalTraining::addPaceIntervalsObject(const std::shared_ptr<SMPaceInterval>& value) {
    linkRelated(value, SMPaceInterval::kParentIntervalTraining);
}
void SMIntervalTraining::removePaceIntervalsObject(const std::shared_ptr<SMPaceInterval>& value) {
    unlinkRelated(value, SMPaceInterval::kParentIntervalTraining);
}
// Unlinks current intervals missing from the list, then links every listed one; an empty list
// detaches them all.
void SMIntervalTraining::setPaceIntervals(
    const std::vector<std::shared_ptr<SMPaceInterval>>& value) {
    replaceRelated(SMPaceInterval::kEntity, SMPaceInterval::kParentIntervalTraining,
                   {value.begin(), value.end()});
}
