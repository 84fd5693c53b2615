/*
 * Collects a name, a chosen activity and a goal in seconds, then creates a workout with a
 * race-against record. The track section is kept so that setActivityTrack can swap its first row
 * for the chosen activity's row. Both that row and the choice row carry kTrackRowTag, so tapping
 * either pushes the selection screen. Save checks its inputs in a fixed order and reports only the
 * first problem; cancel just pops the screen.
 */
#include "workouts/add_edit_race_against.h"

#include <cmath>

#include "data/object_context.h"
#include "data/work_out_dao.h"
#include "forms/ui_alerts.h"
#include "platform/environment.h"
#include "platform/ui/navigation_controller.h"
#include "workouts/activity_rows.h"
#include "workouts/race_against_select_activity.h"
#include "workouts/save_failure_alert.h"
#include "workouts/trimmed_text.h"

SMAddEditRaceAgainst::SMAddEditRaceAgainst() {
    auto& parms = widgetTableParms();
    parms.title = platform::localizedString(kTitleKey);
    parms.rightButtonEnabled = true;
    parms.rightButtonTxt = platform::localizedString(kSaveButtonKey);
    parms.leftButtonEnabled = true;
    parms.leftButtonTxt = platform::localizedString(kCancelButtonKey);

    auto name = std::make_shared<SMWidgetSection>();
    name->setSectionHeaderTxt(platform::localizedString(kNameSectionKey));
    nameRow_ = SMWidget::initWithType(kWidgetEditText);
    nameRow_->setDataType(kDataTypeText);
    nameRow_->setCanEditValue(true);
    nameRow_->setMainLabel(platform::localizedString(kNameLabelKey));
    nameRow_->setPlaceHolder(platform::localizedString(kNamePlaceholderKey));
    name->widgetArray().push_back(nameRow_);
    widgetSectionsArray().push_back(name);

    // The section is held so that setActivityTrack can replace its first row later.
    trackSection_ = std::make_shared<SMWidgetSection>();
    trackSection_->setSectionHeaderTxt(platform::localizedString(kTrackSectionKey));
    auto choice = SMWidget::initWithType(kWidgetSmallSelect);
    choice->setMainLabel(platform::localizedString(kTrackLabelKey));
    choice->setTag(kTrackRowTag);
    goalRow_ = SMWidget::initWithType(kWidgetTimePicker);
    goalRow_->setMainLabel(platform::localizedString(kGoalLabelKey));
    goalRow_->setTag(kGoalRowTag);
    trackSection_->widgetArray() = {choice, goalRow_};
    widgetSectionsArray().push_back(trackSection_);
    // The name is typed in place, which the text cell allows only in editing mode.
    setEditing(true);
}

void SMAddEditRaceAgainst::setActivityTrack(std::shared_ptr<SMActivity> activity) {
    activityTrack_ = std::move(activity);
    // A null activity is stored, but the rows stay as they are.
    if (!activityTrack_) return;
    auto row = makeActivityRow(activityTrack_);
    row->setTag(kTrackRowTag);
    // The new row takes the table's current editing mode, like the rows beside it.
    row->setIsTableInEditingMode(isEditing());
    // front() is the choice row or an earlier chosen activity's row, so choosing again replaces
    // that row and never adds one.
    trackSection_->widgetArray().front() = row;
    reloadData();
}

void SMAddEditRaceAgainst::widgetValueSelected(SMWidget& widget) {
    // Only the track row reacts; taps on the name and goal rows are ignored here.
    if (widget.tag() != kTrackRowTag) return;
    if (auto* navigation = navigationController()) {
        // shared_from_this needs this screen to be owned by a shared_ptr and throws
        // std::bad_weak_ptr otherwise; the selection screen receives this screen itself.
        navigation->pushViewController(std::make_shared<SMRaceAgainstSelectActivity>(
            std::dynamic_pointer_cast<SMAddEditRaceAgainst>(shared_from_this())));
    }
}

void SMAddEditRaceAgainst::close() {
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated();
}

void SMAddEditRaceAgainst::leftButtonPressed() {
    close();
}

void SMAddEditRaceAgainst::rightButtonPressed() {
    // Because of the trimming, a name made only of spaces counts as empty.
    const std::string name = trimmedText(nameRow_->value());
    // Fractions of a second are dropped from the goal, e.g. 45.8 becomes 45.
    const auto goal = static_cast<std::int64_t>(std::trunc(goalRow_->timeInterval()));
    const char* problem = nullptr;
    // The checks run in this order and only the first failure is shown; with neither a track nor a
    // name, only the missing-track message appears.
    if (!activityTrack_) {
        problem = kNoTrackMessageKey;
    } else if (name.empty()) {
        problem = kNoNameMessageKey;
    } else if (static_cast<std::int64_t>(activityTrack_->duration()) - goal < 0) {
        problem = kGoalMessageKey;
    }
    if (problem) {
        SMUIAlerts::showAlertWithTitle(platform::localizedString(kAlertTitleKey),
                                       platform::localizedString(problem), kAlertButton);
        return;
    }
    SMWorkOutDAO dao;
    auto workout = dao.createNewWorkoutWithType(1);
    const auto race =
        dao.createNewRaceAgainstWithParentWorkout(workout, name, activityTrack_, goal);
    if (race->isInserted()) {
        // Not stored: the half-made race goes, so that saving again makes only one.
        if (auto* context = workout->managedObjectContext()) context->deleteObject(workout);
        showSaveFailureAlert();
        return;
    }
    close();
}
