#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/workout.h"
#include "forms/widget_render_vc.h"

// What the lists of workouts (interval trainings, races) share.
namespace workout_list {

// One deletable row per workout, titled by `titleOf` and referring to it, then the row for
// adding one, which the table shows only in editing mode.
std::shared_ptr<SMWidgetSection> makeSection(
    const std::string& header, const std::vector<std::shared_ptr<SMWorkout>>& workouts,
    const std::function<std::string(const SMWorkout&)>& titleOf, const std::string& addLabel,
    int addTag, bool editing);

// Enters or leaves editing mode; the right button then names what it does next.
void toggleEditing(SMWidgetRenderVC& screen, const char* editButtonKey, const char* doneButtonKey);

// Removes a workout from its list: soft delete, stamped now, saved.
void softDelete(SMWorkout& workout);

}  // namespace workout_list
