/*
 * Checks the goal value, then builds a labelled workout and its custom goal through one DAO and
 * saves them together. Only after a successful save does it open the recording screen. When the
 * value is refused or the save fails, nothing opens.
 */
#include "workouts/goal_workout.h"

#include "data/custom_goal.h"
#include "data/object_context.h"
#include "data/work_out_dao.h"
#include "forms/ui_alerts.h"
#include "platform/environment.h"
#include "workouts/recording_start.h"
#include "workouts/save_failure_alert.h"

namespace {

constexpr const char* kLabelTemplate = "%s %s";
constexpr const char* kEmptyGoalTitleKey = "definegoal.alert.title";
constexpr const char* kEmptyGoalMessageKey = "definegoal.alert.message";
constexpr const char* kAlertButton = "OK";
constexpr std::int64_t kGoalWorkoutType = 2;

}  // namespace

bool startGoalWorkout(platform::ui::ViewController& from, SMActivityConfiguration& config,
                      const char* kindKey, const std::string& goalText, std::int64_t goalType,
                      double value) {
    // The negated comparison refuses NaN along with zero and negative values.
    if (!(value > 0)) {
        SMUIAlerts::showAlertWithTitle(platform::localizedString(kEmptyGoalTitleKey),
                                       platform::localizedString(kEmptyGoalMessageKey),
                                       kAlertButton);
        return false;
    }
    SMWorkOutDAO dao;
    auto workout = dao.createNewWorkoutWithType(kGoalWorkoutType);
    char label[256];
    // The label is cut off if the kind and goal together run past the 255 characters the buffer
    // holds.
    std::snprintf(label, sizeof label, kLabelTemplate, platform::localizedString(kindKey).c_str(),
                  goalText.c_str());
    workout->setLabel(std::string(label));
    // The workout and the goal are linked both ways before the single save below stores them.
    auto goal = dao.createCustomGoalObjectWithWorkout(workout);
    workout->setCustomGoal(goal);
    goal->setType(goalType);
    goal->setValue(value);
    if (!dao.saveUpdatesWithError()) {
        // On failure the unsaved workout is deleted from its context, so a later save of that
        // context does not store it.
        if (auto* context = workout->managedObjectContext()) context->deleteObject(workout);
        showSaveFailureAlert();
        return false;
    }
    // The recording screen opens only once the workout is stored.
    openRecordingScreen(from, config, workout);
    return true;
}
