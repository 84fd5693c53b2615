/*
 * Lists the interval-training workouts in one section built by workout_list, with an add row
 * tagged kAddRowTag. Each time the screen appears, it clears the DAO's context and then fetches
 * again. Selecting the add row creates a new workout and opens the editor. Selecting a training
 * opens it only outside editing mode, and deleting a row soft-deletes its workout and rebuilds the
 * list.
 */
#include "workouts/interval_training_vc.h"

#include "data/work_out_dao.h"
#include "platform/environment.h"
#include "platform/ui/navigation_controller.h"
#include "workouts/row_context.h"
#include "workouts/workout_list.h"
#include "workouts/workouts_add_edit_intervals_vc.h"

SMIntervalTrainingVC::SMIntervalTrainingVC() {
    auto& parms = widgetTableParms();
    parms.title = platform::localizedString(kTitleKey);
    parms.rightButtonEnabled = true;
    parms.rightButtonTxt = platform::localizedString(kEditButtonKey);
}

void SMIntervalTrainingVC::buildRows() {
    cleanOutWidgetArrays();
    // The fetched workouts are kept in shownWorkouts_ alongside the section built from them.
    shownWorkouts_ = SMWorkOutDAO().getIntervalTrainingWorkoutsWithError();
    widgetSectionsArray().push_back(workout_list::makeSection(
        platform::localizedString(kSectionKey), shownWorkouts_,
        [](const SMWorkout& workout) { return workout.label().value_or(""); },
        platform::localizedString(kAddRowKey), kAddRowTag, isEditing()));
}

void SMIntervalTrainingVC::viewWillAppear() {
    // The clear comes before the fetch, so the rows are built from what is stored and not from
    // objects holding the dropped changes.
    SMWorkOutDAO().clearContext();
    buildRows();
    SMWidgetRenderVC::viewWillAppear();
}

void SMIntervalTrainingVC::widgetValueSelected(SMWidget& widget) {
    auto* navigation = navigationController();
    if (!navigation) return;
    if (widget.tag() == kAddRowTag) {
        // The add row works in both modes; the new workout is created in the context before the
        // editor opens.
        auto workout = SMWorkOutDAO().createNewWorkoutWithType(0);
        navigation->pushViewController(
            std::make_shared<SMWorkoutsAddEditIntervalsVC>(workout, true));
        return;
    }
    // In editing mode a tap on a training does nothing; only deletion applies there.
    if (isEditing()) return;
    if (auto workout = recordOfRow<SMWorkout>(widget))
        navigation->pushViewController(
            std::make_shared<SMWorkoutsAddEditIntervalsVC>(workout, false));
}

void SMIntervalTrainingVC::widgetDeleted(SMWidget& widget) {
    // A row without a workout record deletes nothing, but the list is rebuilt and reloaded either
    // way.
    if (auto workout = recordOfRow<SMWorkout>(widget)) workout_list::softDelete(*workout);
    buildRows();
    reloadData();
}

void SMIntervalTrainingVC::rightButtonPressed() {
    workout_list::toggleEditing(*this, kEditButtonKey, kDoneButtonKey);
}
