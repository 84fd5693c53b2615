/*
 * Joins the type label of the workout's race-against track and the workout's own label with " : ".
 * Any missing link from workout to race-against to track to type leaves the first part empty, so
 * the result can start with " : ".
 */
#include "history/race_against_title.h"

#include "data/activity.h"
#include "data/activity_type.h"
#include "data/race_against.h"
#include "data/workout.h"

std::string raceAgainstTitle(const SMWorkout& workout) {
    const auto race = workout.raceAgainst();
    const auto track = race ? race->track() : nullptr;
    const auto type = track ? track->activityType() : nullptr;
    return (type ? type->label().value_or("") : "") + " : " + workout.label().value_or("");
}
