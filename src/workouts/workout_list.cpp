/*
 * Builds the pieces that workout list screens share. makeSection gives a table section with one
 * editable, deletable row per workout and an add row at the end. toggleEditing flips the screen's
 * editing mode and relabels its right button to match. softDelete marks a workout deleted, stamps
 * it with the current time and saves. Each row keeps its workout through setRecordOfRow, so a
 * handler can get it back from the row.
 */
#include "workouts/workout_list.h"

#include "data/new_record.h"
#include "data/work_out_dao.h"
#include "platform/environment.h"
#include "workouts/row_context.h"

namespace workout_list {

std::shared_ptr<SMWidgetSection> makeSection(
    const std::string& header, const std::vector<std::shared_ptr<SMWorkout>>& workouts,
    const std::function<std::string(const SMWorkout&)>& titleOf, const std::string& addLabel,
    int addTag, bool editing) {
    auto section = std::make_shared<SMWidgetSection>();
    section->setSectionHeaderTxt(header);
    // Workout rows are tagged 1 to n in the vector's order, so the caller's addTag tells the add
    // row apart only if it lies outside that range.
    int tag = 1;
    for (const auto& workout : workouts) {
        auto row = SMWidget::initWithType(kWidgetSmallSelect);
        row->setMainLabel(titleOf(*workout));
        row->setTag(tag++);
        row->setCanEdit(true);
        row->setCanDelete(true);
        row->setIsTableInEditingMode(editing);
        setRecordOfRow(*row, workout);
        section->widgetArray().push_back(row);
    }
    auto add = SMWidget::initWithType(kWidgetSmallSelect);
    add->setMainLabel(addLabel);
    add->setTag(addTag);
    add->setIsEditAddCell(true);
    add->setIsTableInEditingMode(editing);
    section->widgetArray().push_back(add);
    return section;
}

void toggleEditing(SMWidgetRenderVC& screen, const char* editButtonKey, const char* doneButtonKey) {
    // The new state is the opposite of the current one. Entering editing shows the done label on
    // the button, and leaving shows the edit label.
    const bool entering = !screen.isEditing();
    screen.setEditing(entering);
    screen.widgetTableParms().rightButtonTxt =
        platform::localizedString(entering ? doneButtonKey : editButtonKey);
    // The navigation bar follows the parameters.
    screen.SMWidgetRenderVC::viewDidLoad();
}

void softDelete(SMWorkout& workout) {
    // The workout is marked rather than removed, so it stays in the store, carrying its deleted
    // flag and an update time of now.
    workout.setDeleted(true);
    workout.setLastUpdatedTime(data::currentTime());
    SMWorkOutDAO().saveUpdatesWithError();
}

}  // namespace workout_list
