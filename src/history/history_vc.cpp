/*
 * Shows the history list and reacts to its rows. `addHistoryWidget` rebuilds the single section on
 * each `viewWillAppear`: one row per fetched activity, tagged by position and carrying a weak
 * reference to its activity, then the manual-entry row. `shownActivities_` holds strong references
 * to the listed activities, which keeps those weak row contexts valid while the list is shown.
 * Selecting a row either opens manual entry or sets the shared "come from home screen" flag and
 * pushes the details; the right button toggles editing, and its title follows `mEditEnabled_`.
 */
#include "history/history_vc.h"

#include "data/activity_dao.h"
#include "data/activity_type.h"
#include "data/unit.h"
#include "history/activity_details_view.h"
#include "history/activity_texts.h"
#include "history/add_manual_activity_vc.h"
#include "history/row_record.h"
#include "platform/environment.h"
#include "platform/ui/navigation_controller.h"

// The distance unit is read once here, so a unit changed later shows only in a newly created list.
SMHistoryVC::SMHistoryVC() : distance_(SMUnit::getCurrentDistanceUnit()) {
    auto& parms = widgetTableParms();
    parms.title = platform::localizedString(kTitleKey);
    parms.rightButtonEnabled = true;
    parms.rightButtonTxt = platform::localizedString(kEditButtonKey);
}

void SMHistoryVC::addHistoryWidget() {
    // Old rows and their strong activity references are dropped before the list is rebuilt, so
    // rows from an earlier appearance do not pile up.
    cleanOutWidgetArrays();
    shownActivities_.clear();
    auto section = std::make_shared<SMWidgetSection>();
    section->setSectionHeaderTxt(platform::localizedString(kSectionHeaderKey));
    int tag = 0;
    for (const auto& activity : SMActivityDAO().getActivitiesListWithError(nullptr, false)) {
        auto row = SMWidget::initWithType(kWidgetLargeSelect);
        row->setMainLabel(activity->label().value_or(""));
        row->setSubLabel(activity_texts::historyRowSubLabel(*activity, distance_));
        const auto type = activity->activityType();
        row->setIcon(type ? type->getIcon() : "");
        // Activity tags run 0, 1, 2, … in list order; that keeps them apart from the manual-entry
        // row's tag of -1.
        row->setTag(tag++);
        row->setSectiontag(0);
        row->setCanDelete(true);
        row->setCanEdit(true);
        row->setContext(std::weak_ptr<SMActivity>(activity));
        row->setIsTableInEditingMode(isEditing());
        shownActivities_.push_back(activity);
        section->widgetArray().push_back(row);
        ++historyCount_;
    }
    auto add = SMWidget::initWithType(kWidgetSmallSelect);
    add->setMainLabel(platform::localizedString(kAddManualKey));
    // `kAddManualTag` is how `widgetValueSelected` tells this row apart from an activity row.
    add->setTag(kAddManualTag);
    add->setIsEditAddCell(true);
    add->setIsTableInEditingMode(isEditing());
    section->widgetArray().push_back(add);
    widgetSectionsArray().push_back(section);
}

void SMHistoryVC::viewWillAppear() {
    // The rows must exist before the base class's `viewWillAppear` draws them.
    addHistoryWidget();
    // Nothing listed yet: the way to an entry by hand is what there is to show.
    if (historyCount_ == 0 && !mEditEnabled_) {
        setRightButtonTitle(kDoneButtonLabelKey);
        mEditEnabled_ = true;
        setEditing(true);
    }
    SMWidgetRenderVC::viewWillAppear();
}

void SMHistoryVC::setRightButtonTitle(const char* key) {
    widgetTableParms().rightButtonTxt = platform::localizedString(key);
    // Before the button exists, only the stored text changes. After that, a new button is built
    // with the new title and the old action.
    if (rightButton()) {
        setRightButton(
            platform::ui::BarButtonItem{widgetTableParms().rightButtonTxt, rightButton()->action});
    }
}

void SMHistoryVC::push(std::shared_ptr<platform::ui::ViewController> screen) {
    if (auto* navigation = navigationController())
        navigation->pushViewController(std::move(screen));
}

void SMHistoryVC::widgetValueSelected(SMWidget& widget) {
    if (widget.tag() == kAddManualTag) {
        push(std::make_shared<SMAddManualActivityVC>());
        return;
    }
    auto activity = rowRecord<SMActivity>(widget);
    if (!activity) return;
    auto& defaults = *platform::env().defaults;
    // The flag is written and synchronised before the push, so the details view reads it as having
    // been opened from the list.
    defaults.setBool(SMActivityDetailsView::kComeFromHomeScreenKey, true);
    defaults.synchronize();
    push(std::make_shared<SMActivityDetailsView>(activity));
}

void SMHistoryVC::rightButtonPressed() {
    // Pressing the button flips the mode, and the title then offers the opposite action: "Done"
    // while editing, "Edit" otherwise.
    mEditEnabled_ = !mEditEnabled_;
    setRightButtonTitle(mEditEnabled_ ? kDoneButtonLabelKey : kEditButtonLabelKey);
    setEditing(mEditEnabled_);
}

void SMHistoryVC::widgetDeleted(SMWidget& widget) {
    auto activity = rowRecord<SMActivity>(widget);
    if (!activity) return;
    // The activity stays stored; lists hide it.
    activity->setDeleted(true);
    // The deleted flag is saved at once; the row's removal from the table is left to the base
    // class.
    SMActivityDAO().saveUpdates();
}
