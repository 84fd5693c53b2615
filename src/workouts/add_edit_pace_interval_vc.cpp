/*
 * Edits one pace interval of an interval training with two rows: an amount (a time picker for
 * durations, a distance row otherwise) and a pace list. It switches between a read-only view and
 * an editing mode with Done and Cancel. When no interval is given, the constructor creates and
 * orders a new one, then builds the rows and sets the mode; buildRows must run before
 * setEditingState, because setEditingState uses both rows. Done copies the row values into the
 * interval and saves through the DAO. Cancel either soft-deletes a new interval and pops the
 * screen, or rebuilds the rows from the unchanged stored values.
 */
#include "workouts/add_edit_pace_interval_vc.h"

#include <algorithm>

#include "data/new_record.h"
#include "data/work_out_dao.h"
#include "platform/environment.h"
#include "platform/ui/navigation_controller.h"
#include "workouts/interval_texts.h"
#include "workouts/save_failure_alert.h"

namespace {

// After the training's last interval.
std::int64_t nextRowOrder(const std::shared_ptr<SMIntervalTraining>& training) {
    // Starts at 0, so a training without intervals gets order 0; otherwise the result is one past
    // the highest order found, e.g. orders 0, 1 and 4 give 5.
    std::int64_t next = 0;
    for (const auto& interval : SMWorkOutDAO().getPaceIntervalsForInterval(training))
        next = std::max(next, interval->rowOrder() + 1);
    return next;
}

}  // namespace

SMAddEditPaceIntervalVC::SMAddEditPaceIntervalVC(
    std::shared_ptr<SMIntervalTraining> intervalTraining,
    std::shared_ptr<SMPaceInterval> paceInterval, int paceType, bool editEnabled)
    : intervalTraining_(std::move(intervalTraining)),
      paceInterval_(std::move(paceInterval)),
      paceType_(paceType) {
    // With no interval given, one is created at once with amount 0 and the stop pace, so the rows
    // always have an object to read and write; isNew_ marks it for removal if the user cancels.
    if (!paceInterval_) {
        paceInterval_ = SMWorkOutDAO().createPaceIntervalObjectWithIntervalTraining(
            intervalTraining_, paceType_, 0, SMPaceInterval::kStopPace,
            nextRowOrder(intervalTraining_));
        isNew_ = true;
    }
    // The title follows the kind passed in, not the stored interval's type.
    widgetTableParms().title =
        platform::localizedString(isDuration() ? kTimeTitleKey : kDistanceTitleKey);
    buildRows();
    setEditingState(editEnabled);
}

void SMAddEditPaceIntervalVC::buildRows() {
    cleanOutWidgetArrays();
    auto section = std::make_shared<SMWidgetSection>();
    // An interval without an amount shows 0, and one without a pace shows the stop pace.
    const double amount = paceInterval_->amount().value_or(0);
    if (isDuration()) {
        section->setSectionHeaderTxt(platform::localizedString(kTimeSectionKey));
        amountRow_ = SMWidget::initWithType(kWidgetTimePicker);
        amountRow_->setMainLabel(platform::localizedString(kTimeLabelKey));
        amountRow_->setTimeInterval(amount);
    } else {
        section->setSectionHeaderTxt(platform::localizedString(kDistanceSectionKey));
        amountRow_ = SMWidget::initWithType(kWidgetDistance);
        amountRow_->setMainLabel(platform::localizedString(kDistanceLabelKey));
        amountRow_->setNumericValue(amount);
        // The distance row opens in miles only for a mile interval; any other type opens in
        // kilometres.
        amountRow_->setDataType(paceInterval_->type() == SMPaceInterval::kMileInterval
                                    ? kDataTypeMiles
                                    : kDataTypeKilometres);
    }
    amountRow_->setTag(1);
    paceRow_ = SMWidget::initWithType(kWidgetCustomListPicker);
    paceRow_->setMainLabel(platform::localizedString(kPaceLabelKey));
    paceRow_->setOptionList(interval_texts::paceChoiceList());
    // The pace list's positions are the stored pace values, so the stored pace selects the entry
    // at that index.
    paceRow_->setNumericValue(
        static_cast<double>(paceInterval_->pace().value_or(SMPaceInterval::kStopPace)));
    paceRow_->setTag(2);
    section->widgetArray() = {amountRow_, paceRow_};
    widgetSectionsArray().push_back(section);
}

// Both rows take touches only while editing. The right button stays enabled in both modes, as Edit
// or Done, while the left button is active only in editing mode, as Cancel.
void SMAddEditPaceIntervalVC::setEditingState(bool editing) {
    editing_ = editing;
    for (const auto& row : {amountRow_, paceRow_}) row->setIsTouchEnabled(editing);
    auto& parms = widgetTableParms();
    parms.rightButtonEnabled = true;
    parms.rightButtonTxt = platform::localizedString(editing ? kDoneButtonKey : kEditButtonKey);
    parms.leftButtonEnabled = editing;
    parms.leftButtonTxt = editing ? platform::localizedString(kCancelButtonKey) : "";
    // Picker values show framed while they can be changed.
    setEditing(editing);
    // The navigation bar follows the parameters once the view is there.
    if (isViewLoaded()) SMWidgetRenderVC::viewDidLoad();
}

// In editing mode the right button saves; otherwise it switches to editing.
void SMAddEditPaceIntervalVC::rightButtonPressed() {
    if (editing_) {
        done();
    } else {
        setEditingState(true);
    }
}

// Outside editing mode the left button has no text and no action.
void SMAddEditPaceIntervalVC::leftButtonPressed() {
    if (editing_) cancel();
}

void SMAddEditPaceIntervalVC::done() {
    // The stored type comes from the rows, not from the kind the screen was opened with: a
    // distance saved while the row shows kilometres becomes a kilometre interval, and any other
    // unit becomes a mile interval.
    if (isDuration()) {
        paceInterval_->setAmount(amountRow_->timeInterval());
        paceInterval_->setType(SMPaceInterval::kTimedInterval);
    } else {
        paceInterval_->setAmount(amountRow_->numericValue());
        paceInterval_->setType(amountRow_->dataType() == kDataTypeKilometres
                                   ? SMPaceInterval::kKilometreInterval
                                   : SMPaceInterval::kMileInterval);
    }
    // The chosen list position is stored as the pace, truncated to an integer.
    paceInterval_->setPace(static_cast<std::int64_t>(paceRow_->numericValue()));
    paceInterval_->setParentIntervalTraining(intervalTraining_);
    // When the save fails, the alert is shown and the screen stays in editing mode with the typed
    // values, so the user can try again or cancel.
    if (!SMWorkOutDAO().saveUpdatesWithError()) {
        showSaveFailureAlert();
        return;
    }
    // After a successful save the interval is no longer new, so a later cancel only restores its
    // values and does not delete it.
    isNew_ = false;
    setEditingState(false);
}

void SMAddEditPaceIntervalVC::cancel() {
    // A new interval is marked deleted and stamped with the current time rather than removed, then
    // saved, and the screen leaves.
    if (isNew_) {
        paceInterval_->setDeleted(true);
        paceInterval_->setLastUpdatedTime(data::currentTime());
        SMWorkOutDAO().saveUpdatesWithError();
        if (auto* navigation = navigationController()) navigation->popViewControllerAnimated();
        return;
    }
    // The interval still holds the last saved values, because only done writes into it, so
    // rebuilding the rows shows them again.
    buildRows();
    setEditingState(false);
}
