#include "settings/activity_add_new.h"

#include <unicode/unistr.h>

#include "data/activity_dao.h"
#include "data/object_context.h"
#include "forms/ui_alerts.h"
#include "platform/environment.h"
#include "platform/ui/navigation_controller.h"
#include "settings/activity_type_keys.h"

namespace {

std::string upperCased(const std::string& text) {
    std::string upper;
    icu::UnicodeString::fromUTF8(text).toUpper().toUTF8String(upper);
    return upper;
}

}  // namespace

SMActivityAddNew::SMActivityAddNew() : profileInContext_(SMActivityDAO().getCurrentProfile()) {
    const auto& defaults = *platform::env().defaults;
    renaming_ = defaults.boolForKey(kActivityCanEditNameKey);

    auto& parms = widgetTableParms();
    parms.rightButtonEnabled = true;
    parms.rightButtonTxt = platform::localizedString(kDoneButtonKey);
    parms.leftButtonEnabled = true;
    parms.leftButtonTxt = platform::localizedString(kCancelButtonKey);
    parms.title = renaming_ ? kEditTitle : platform::localizedString(kTitleKey);

    auto section = std::make_shared<SMWidgetSection>();
    section->setSectionHeaderTxt(renaming_ ? std::string(kEditTitle)
                                           : platform::localizedString(kSectionKey));
    addNewActivityType_ = SMWidget::initWithType(kWidgetEditText);
    addNewActivityType_->setDataType(kDataTypeText);
    addNewActivityType_->setRequired(true);
    addNewActivityType_->setCanEditValue(true);
    addNewActivityType_->setMainLabel(platform::localizedString(kNameLabelKey));
    addNewActivityType_->setTag(1);
    if (renaming_)
        addNewActivityType_->setValue(defaults.stringForKey(kActivityNameKey).value_or(""));
    section->widgetArray().push_back(addNewActivityType_);
    widgetSectionsArray().push_back(section);
    // The name is edited in place, which the text cell allows only in editing mode.
    setEditing(true);
}

void SMActivityAddNew::goBack() {
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated();
}

void SMActivityAddNew::leftButtonPressed() {
    goBack();
}

void SMActivityAddNew::rightButtonPressed() {
    if (!addNewActivityType_->isValid()) {
        SMUIAlerts::showAlertWithTitle(platform::localizedString(kValidationTitleKey),
                                       platform::localizedString(kValidationDescriptionKey),
                                       platform::localizedString(kValidationButtonKey));
        return;
    }
    saveActivityType(addNewActivityType_->value());
    goBack();
}

void SMActivityAddNew::saveActivityType(const std::string& name) {
    SMActivityDAO dao;
    const auto types = dao.getActivityTypesListWithProfile(profileInContext_);
    const auto now = platform::env().clock->now();
    const std::string wanted = upperCased(name);

    // A type of that name, in any case, comes back before anything is renamed, so that no two
    // types ever share a name whatever their creation order.
    for (const auto& type : types) {
        if (upperCased(type->label().value_or("")) != wanted) continue;
        type->setDeleted(false);
        type->setLastUpdatedTime(now);
        dao.saveUpdates();
        return;
    }

    const auto& defaults = *platform::env().defaults;
    const auto renamedUuid = defaults.stringForKey(kActivityUuidKey);
    auto created = dao.createActivityTypeWithProfile(profileInContext_);
    created->setLabel(name);
    if (renaming_ && renamedUuid) {
        for (const auto& type : types) {
            if (type->uuid() != *renamedUuid) continue;
            if (auto updated = defaults.dateForKey(kLastUpdatedKey))
                created->setLastUpdatedTime(*updated);
            // The recorded activities keep their type under its new name.
            for (const auto& activity : type->activities()) activity->setActivityType(created);
            if (auto* context = type->managedObjectContext()) context->deleteObject(type);
            break;
        }
    }
    dao.saveUpdates();
}
