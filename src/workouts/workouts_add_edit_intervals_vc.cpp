/*
 * Runs the editor for one interval training. The constructor finds or creates the training's
 * interval record, builds three sections (name, intervals, properties) and sets the editing state.
 * The interval rows are rebuilt from the store when the view appears and after each delete or
 * reorder, because those changes, and the ones made in the pushed interval editor, are saved at
 * once. The name and the three picker values are written only when done succeeds. A new training
 * that leaves the navigation without being saved is deleted from its context.
 */
#include "workouts/workouts_add_edit_intervals_vc.h"

#include <algorithm>

#include "data/new_record.h"
#include "data/object_context.h"
#include "data/work_out_dao.h"
#include "forms/ui_alerts.h"
#include "platform/environment.h"
#include "platform/ui/navigation_controller.h"
#include "workouts/add_edit_pace_interval_vc.h"
#include "workouts/interval_texts.h"
#include "workouts/row_context.h"
#include "workouts/save_failure_alert.h"
#include "workouts/trimmed_text.h"

namespace {

// Builds a picker row for one property of the training, starting from the number stored for it;
// done() reads the row's number back when it saves.
std::shared_ptr<SMWidget> listRow(const char* labelKey, std::vector<std::string> options,
                                  std::int64_t value, int tag) {
    auto row = SMWidget::initWithType(kWidgetCustomListPicker);
    row->setMainLabel(platform::localizedString(labelKey));
    row->setOptionList(std::move(options));
    row->setNumericValue(static_cast<double>(value));
    row->setTag(tag);
    row->setSectiontag(SMWorkoutsAddEditIntervalsVC::kSectionProperties);
    return row;
}

}  // namespace

SMWorkoutsAddEditIntervalsVC::SMWorkoutsAddEditIntervalsVC(std::shared_ptr<SMWorkout> workout,
                                                           bool editing)
    : workout_(std::move(workout)), isNew_(editing) {
    SMWorkOutDAO dao;
    intervalTraining_ = workout_->intervalTraining();
    // A new training always gets a fresh interval record with its default intervals. An existing
    // workout gets one only when it has none; otherwise it keeps the one it has.
    if (isNew_ || !intervalTraining_) {
        intervalTraining_ = dao.createIntervalObjectWithWorkout(workout_, isNew_);
        // The defaults share one row number; numbering them keeps their order and puts intervals
        // added later after them.
        std::int64_t row = 0;
        for (const auto& interval : dao.getPaceIntervalsForInterval(intervalTraining_))
            interval->setRowOrder(row++);
    }
    auto& parms = widgetTableParms();
    parms.title = platform::localizedString(kTitleKey);
    parms.rightButtonEnabled = true;
    parms.rightButtonTxt = platform::localizedString(editing ? kDoneButtonKey : kEditButtonKey);
    buildSections();
    // Called after the rows exist because it touches them; the view is not loaded yet, so the bar
    // is not refreshed here.
    setEditingState(editing);
}

void SMWorkoutsAddEditIntervalsVC::buildSections() {
    // Clears the sections of any earlier build before the three are appended in kSection order.
    cleanOutWidgetArrays();
    auto name = std::make_shared<SMWidgetSection>(kSectionName);
    name->setSectionHeaderTxt(platform::localizedString(kNameSectionKey));
    nameRow_ = SMWidget::initWithType(kWidgetEditText);
    nameRow_->setDataType(kDataTypeText);
    nameRow_->setCanEditValue(true);
    nameRow_->setMainLabel(platform::localizedString(kNameLabelKey));
    nameRow_->setPlaceHolder(platform::localizedString(kNamePlaceholderKey));
    // A workout with no label gets an empty field, so its placeholder shows.
    nameRow_->setValue(workout_->label().value_or(""));
    nameRow_->setSectiontag(kSectionName);
    name->widgetArray().push_back(nameRow_);
    widgetSectionsArray().push_back(name);

    intervalSection_ = std::make_shared<SMWidgetSection>(kSectionIntervals);
    intervalSection_->setSectionHeaderTxt(platform::localizedString(kIntervalsSectionKey));
    widgetSectionsArray().push_back(intervalSection_);
    // The rows are added through intervalSection_, which viewWillAppear refills later without
    // rebuilding the other sections.
    buildIntervalRows();

    auto properties = std::make_shared<SMWidgetSection>(kSectionProperties);
    properties->setSectionHeaderTxt(platform::localizedString(kPropertiesSectionKey));
    // Tags 1 to 3 sit inside the properties section. widgetValueSelected ignores this section, so
    // a picked value stays on its row until done reads it.
    repeatRow_ =
        listRow(kRepeatLabelKey, interval_texts::repeatList(), intervalTraining_->repeatFreq(), 1);
    warmUpRow_ =
        listRow(kWarmUpLabelKey, interval_texts::warmUpList(), intervalTraining_->warmuptime(), 2);
    coolDownRow_ = listRow(kCoolDownLabelKey, interval_texts::coolDownList(),
                           intervalTraining_->cooldownTime(), 3);
    properties->widgetArray() = {repeatRow_, warmUpRow_, coolDownRow_};
    widgetSectionsArray().push_back(properties);
}

void SMWorkoutsAddEditIntervalsVC::buildIntervalRows() {
    // Rebuilt wholesale from the DAO's list, so intervals added or changed in the pushed editor
    // show up here in the order that list gives.
    auto& rows = intervalSection_->widgetArray();
    rows.clear();
    shownIntervals_ = SMWorkOutDAO().getPaceIntervalsForInterval(intervalTraining_);
    int tag = 1;
    for (const auto& interval : shownIntervals_) {
        auto row = SMWidget::initWithType(kWidgetSmallSelect);
        row->setMainLabel(interval_texts::intervalRowTitle(*interval));
        // Interval rows get tags 1 to n and the add rows get negative tags, so widgetValueSelected
        // tells them apart by tag alone.
        row->setTag(tag++);
        row->setSectiontag(kSectionIntervals);
        row->setCanEdit(true);
        row->setCanDelete(true);
        row->setCanReorder(true);
        row->setIsTableInEditingMode(isEditing());
        setRecordOfRow(*row, interval);
        rows.push_back(row);
    }
    // The two add rows always come last, distance first and then time, marked as edit-add cells.
    for (const auto& [key, tag] :
         {std::pair{kAddDistanceKey, kAddDistanceTag}, std::pair{kAddTimeKey, kAddTimeTag}}) {
        auto add = SMWidget::initWithType(kWidgetSmallSelect);
        add->setMainLabel(platform::localizedString(key));
        add->setTag(tag);
        add->setSectiontag(kSectionIntervals);
        add->setIsEditAddCell(true);
        add->setIsTableInEditingMode(isEditing());
        rows.push_back(add);
    }
}

void SMWorkoutsAddEditIntervalsVC::setEditingState(bool editing) {
    // Only the name and the three pickers are locked outside editing. The interval rows stay
    // tappable so an interval can be opened.
    for (const auto& row : {nameRow_, repeatRow_, warmUpRow_, coolDownRow_})
        row->setIsTouchEnabled(editing);
    setEditing(editing);
    widgetTableParms().rightButtonTxt =
        platform::localizedString(editing ? kDoneButtonKey : kEditButtonKey);
    // The navigation bar follows the parameters once the view is there.
    if (isViewLoaded()) SMWidgetRenderVC::viewDidLoad();
}

void SMWorkoutsAddEditIntervalsVC::viewWillAppear() {
    // Rebuilt before the base class shows the table, so an interval saved in the pushed editor is
    // there on return.
    buildIntervalRows();
    SMWidgetRenderVC::viewWillAppear();
}

bool SMWorkoutsAddEditIntervalsVC::isLeavingNavigation() const {
    const auto* navigation = navigationController();
    // A screen with no navigation controller counts as leaving.
    if (!navigation) return true;
    const auto& stack = navigation->viewControllers();
    // A push that covers this screen keeps it on the stack, so it is not treated as leaving; going
    // back takes it off.
    return std::none_of(stack.begin(), stack.end(),
                        [this](const auto& screen) { return screen.get() == this; });
}

void SMWorkoutsAddEditIntervalsVC::viewWillDisappear() {
    SMWidgetRenderVC::viewWillDisappear();
    // Only a new training that done never saved and that is leaving the navigation is removed.
    // Opening an interval editor over it keeps it.
    if (!isNew_ || saved_ || !isLeavingNavigation()) return;
    // Saving an interval may already have stored the unnamed training; it goes with its
    // intervals.
    auto* context = workout_->managedObjectContext();
    if (!context) return;
    // Read before the delete. An object that is no longer only a pending insert has reached the
    // store, so it needs a save to go; a pending insert is simply dropped from the context.
    const bool stored = !workout_->isInserted();
    context->deleteObject(workout_);
    if (stored) SMWorkOutDAO().saveUpdatesWithError();
}

void SMWorkoutsAddEditIntervalsVC::widgetValueSelected(SMWidget& widget) {
    // Only the interval section reacts to taps; the name and the pickers edit in place.
    if (widget.sectiontag() != kSectionIntervals) return;
    auto* navigation = navigationController();
    if (!navigation) return;
    // The add rows work in either mode. They open an empty editor (no interval, marked new) of the
    // kind the row names.
    if (widget.tag() == kAddDistanceTag || widget.tag() == kAddTimeTag) {
        const int kind = widget.tag() == kAddDistanceTag ? SMAddEditPaceIntervalVC::kDistanceKind
                                                         : SMAddEditPaceIntervalVC::kDurationKind;
        navigation->pushViewController(
            std::make_shared<SMAddEditPaceIntervalVC>(intervalTraining_, nullptr, kind, true));
        return;
    }
    // In editing mode, tapping an interval row opens nothing.
    if (isEditing()) return;
    if (auto interval = recordOfRow<SMPaceInterval>(widget)) {
        navigation->pushViewController(std::make_shared<SMAddEditPaceIntervalVC>(
            intervalTraining_, interval, static_cast<int>(interval->type()), false));
    }
}

void SMWorkoutsAddEditIntervalsVC::widgetDeleted(SMWidget& widget) {
    // Soft deleted and saved at once, like the other interval changes. The rows are then rebuilt
    // from the store rather than patched.
    if (auto interval = recordOfRow<SMPaceInterval>(widget)) {
        interval->setDeleted(true);
        interval->setLastUpdatedTime(data::currentTime());
        SMWorkOutDAO().saveUpdatesWithError();
    }
    buildIntervalRows();
    reloadData();
}

void SMWorkoutsAddEditIntervalsVC::sectionReordered(SMWidgetSection& section) {
    // Renumbers rowOrder from 0 in the section's new order, skipping the add rows because they
    // carry no record. For example, moving the third of three intervals to the top gives it 0 and
    // the other two 1 and 2.
    std::int64_t row = 0;
    for (const auto& item : section.widgetArray()) {
        if (auto interval = recordOfRow<SMPaceInterval>(*item)) interval->setRowOrder(row++);
    }
    SMWorkOutDAO().saveUpdatesWithError();
    buildIntervalRows();
    reloadData();
}

void SMWorkoutsAddEditIntervalsVC::rightButtonPressed() {
    // The right button means done while editing and edit otherwise.
    if (isEditing()) {
        done();
    } else {
        setEditingState(true);
    }
}

void SMWorkoutsAddEditIntervalsVC::done() {
    // A name made only of white space counts as empty, so nothing is saved and an alert is shown.
    const std::string name = trimmedText(nameRow_->value());
    if (name.empty()) {
        SMUIAlerts::showAlertWithTitle(platform::localizedString(kAlertTitleKey),
                                       platform::localizedString(kAlertMessageKey), kAlertButton);
        return;
    }
    // The pickers' doubles are truncated to whole numbers before they are stored.
    if (!SMWorkOutDAO().saveWorkOutObject(workout_, intervalTraining_, name,
                                          static_cast<std::int64_t>(repeatRow_->numericValue()),
                                          static_cast<std::int64_t>(coolDownRow_->numericValue()),
                                          static_cast<std::int64_t>(warmUpRow_->numericValue()))) {
        showSaveFailureAlert();
        return;
    }
    // saved_ stops viewWillDisappear from removing the training once it is stored. The trimmed
    // name is written back so the field shows what was saved.
    saved_ = true;
    nameRow_->setValue(name);
    setEditingState(false);
}
