/*
 * Reads and sets the interval's parent training through the generic to-one accessors at
 * kParentIntervalTraining.
 */
#include "data/pace_interval.h"

#include "data/interval_training.h"

std::shared_ptr<SMIntervalTraining> SMPaceInterval::parentIntervalTraining() const {
    return toOne<SMIntervalTraining>(kParentIntervalTraining);
}
void SMPaceInterval::setParentIntervalTraining(const std::shared_ptr<SMIntervalTraining>& value) {
    setObjectAt(kParentIntervalTraining, value);
}
