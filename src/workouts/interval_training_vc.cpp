#include "workouts/interval_training_vc.h"

#include "data/new_record.h"
#include "data/work_out_dao.h"
#include "platform/environment.h"
#include "platform/ui/navigation_controller.h"
#include "workouts/row_context.h"
#include "workouts/workouts_add_edit_intervals_vc.h"

SMIntervalTrainingVC::SMIntervalTrainingVC() {
    auto& parms = widgetTableParms();
    parms.title = platform::localizedString(kTitleKey);
    parms.rightButtonEnabled = true;
    parms.rightButtonTxt = platform::localizedString(kEditButtonKey);
}

void SMIntervalTrainingVC::buildRows() {
    cleanOutWidgetArrays();
    shownWorkouts_ = SMWorkOutDAO().getIntervalTrainingWorkoutsWithError();
    auto section = std::make_shared<SMWidgetSection>();
    section->setSectionHeaderTxt(platform::localizedString(kSectionKey));
    int tag = 1;
    for (const auto& workout : shownWorkouts_) {
        auto row = SMWidget::initWithType(kWidgetSmallSelect);
        row->setMainLabel(workout->label().value_or(""));
        row->setTag(tag++);
        row->setCanEdit(true);
        row->setCanDelete(true);
        row->setIsTableInEditingMode(isEditing());
        setRecordOfRow(*row, workout);
        section->widgetArray().push_back(row);
    }
    auto add = SMWidget::initWithType(kWidgetSmallSelect);
    add->setMainLabel(platform::localizedString(kAddRowKey));
    add->setTag(kAddRowTag);
    add->setIsEditAddCell(true);
    add->setIsTableInEditingMode(isEditing());
    section->widgetArray().push_back(add);
    widgetSectionsArray().push_back(section);
}

void SMIntervalTrainingVC::viewWillAppear() {
    SMWorkOutDAO().clearContext();
    buildRows();
    SMWidgetRenderVC::viewWillAppear();
}

void SMIntervalTrainingVC::widgetValueSelected(SMWidget& widget) {
    auto* navigation = navigationController();
    if (!navigation) return;
    if (widget.tag() == kAddRowTag) {
        auto workout = SMWorkOutDAO().createNewWorkoutWithType(0);
        navigation->pushViewController(
            std::make_shared<SMWorkoutsAddEditIntervalsVC>(workout, true));
        return;
    }
    if (isEditing()) return;
    if (auto workout = recordOfRow<SMWorkout>(widget))
        navigation->pushViewController(
            std::make_shared<SMWorkoutsAddEditIntervalsVC>(workout, false));
}

void SMIntervalTrainingVC::widgetDeleted(SMWidget& widget) {
    if (auto workout = recordOfRow<SMWorkout>(widget)) {
        workout->setDeleted(true);
        workout->setLastUpdatedTime(data::currentTime());
        SMWorkOutDAO().saveUpdatesWithError();
    }
    buildRows();
    reloadData();
}

void SMIntervalTrainingVC::rightButtonPressed() {
    const bool entering = !isEditing();
    setEditing(entering);
    setRightButton(platform::ui::BarButtonItem{
        platform::localizedString(entering ? kDoneButtonKey : kEditButtonKey),
        rightButton() ? rightButton()->action : nullptr});
}
