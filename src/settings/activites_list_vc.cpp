/*
 * Builds and drives the activity-type list. addActivityListSection rebuilds the single section
 * from the data access object on each appearance and after each delete. Selecting a row hands the
 * chosen type to SMActivityAddNew through the environment's defaults and then pushes that editor.
 * Rows keep only weak references to their types, shownTypes_ holds the types alive until the next
 * rebuild, and typeOf turns a row back into its type.
 */
#include "settings/activites_list_vc.h"

#include "data/activity_dao.h"
#include "platform/environment.h"
#include "platform/ui/navigation_controller.h"
#include "settings/activity_add_new.h"
#include "settings/activity_type_keys.h"

// The profile is fetched once here and is not reassigned afterwards.
SMActivitesListVC::SMActivitesListVC() : profileInContext_(SMActivityDAO().getCurrentProfile()) {
    auto& parms = widgetTableParms();
    parms.title = platform::localizedString(kTitleKey);
    parms.rightButtonEnabled = true;
    parms.rightButtonTxt = platform::localizedString(kDoneButtonKey);
    setEditing(true);
}

std::shared_ptr<SMActivityType> SMActivitesListVC::typeOf(const SMWidget& widget) {
    // Returns null when the row's context holds no weak type pointer, as for the add row, or when
    // the type has been released.
    const auto* held = std::any_cast<std::weak_ptr<SMActivityType>>(&widget.context());
    return held ? held->lock() : nullptr;
}

void SMActivitesListVC::addActivityListSection() {
    // Clearing the old rows and kept types first lets each call rebuild from scratch instead of
    // appending a second copy.
    cleanOutWidgetArrays();
    shownTypes_.clear();
    secActivityList_ = std::make_shared<SMWidgetSection>();
    secActivityList_->setSectionHeaderTxt(platform::localizedString(kSectionHeaderKey));
    secActivityList_->setMiniumwidgetcount(kMinimumRows);

    // Tags count from 1 over shown types only. With A, a deleted B and C, the rows are tagged 1
    // and 2, and the add row keeps -1.
    int tag = 1;
    for (const auto& type : SMActivityDAO().getActivityTypesListWithProfile(profileInContext_)) {
        if (type->deleted()) continue;
        auto row = SMWidget::initWithType(kWidgetSmallSelect);
        row->setMainLabel(type->label().value_or(""));
        row->setTag(tag++);
        row->setCanEdit(true);
        row->setCanDelete(true);
        row->setCanReorder(true);
        row->setDisableAccessory(true);
        row->setContext(std::weak_ptr<SMActivityType>(type));
        row->setIsTableInEditingMode(isEditing());
        shownTypes_.push_back(type);
        secActivityList_->widgetArray().push_back(row);
    }
    auto add = SMWidget::initWithType(kWidgetSmallSelect);
    add->setMainLabel(platform::localizedString(kAddRowKey));
    add->setTag(kAddRowTag);
    add->setIsEditAddCell(true);
    add->setIsTableInEditingMode(isEditing());
    secActivityList_->widgetArray().push_back(add);
    widgetSectionsArray().push_back(secActivityList_);
}

void SMActivitesListVC::viewWillAppear() {
    addActivityListSection();
    auto& defaults = *platform::env().defaults;
    // The hand-off keys are cleared on each appearance, so choosing the add row afterwards leaves
    // no stale name or identifier for the editor.
    for (const auto* key :
         {kActivityNameKey, kActivityUuidKey, kActivityCanEditNameKey, kLastUpdatedKey}) {
        defaults.removeObject(key);
    }
    defaults.synchronize();
    SMWidgetRenderVC::viewWillAppear();
}

void SMActivitesListVC::widgetDeleted(SMWidget& widget) {
    if (auto type = typeOf(widget)) {
        type->setDeleted(true);
        SMActivityDAO().saveUpdates();
    }
    // The rebuilt list loses its delete controls when only the last type is left.
    addActivityListSection();
    reloadData();
}

void SMActivitesListVC::widgetValueSelected(SMWidget& widget) {
    auto& defaults = *platform::env().defaults;
    if (widget.tag() == kAddRowTag) {
        defaults.setBool(kActivityCanEditNameKey, false);
    } else {
        auto type = typeOf(widget);
        if (!type) return;
        defaults.setString(kActivityNameKey, widget.mainLabel());
        defaults.setString(kActivityUuidKey, type->uuid());
        defaults.setBool(kActivityCanEditNameKey, true);
        // The last-update date is stored only when the type has one; otherwise the key stays
        // cleared from the last appearance.
        if (auto updated = type->lastUpdatedTime()) defaults.setDate(kLastUpdatedKey, *updated);
    }
    // The entries are written before the push because the editor reads them in its constructor.
    defaults.synchronize();
    if (auto* navigation = navigationController())
        navigation->pushViewController(std::make_shared<SMActivityAddNew>());
}

void SMActivitesListVC::rightButtonPressed() {
    const bool entering = !isEditing();
    setEditing(entering);
    // The label reads Done while editing and Edit otherwise, and the existing button's action is
    // kept.
    setRightButton(platform::ui::BarButtonItem{
        platform::localizedString(entering ? kDoneButtonKey : kEditButtonKey),
        rightButton() ? rightButton()->action : nullptr});
}
