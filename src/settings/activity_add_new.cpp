/*
 * Sets up a one-field form from the hand-off entries that the list wrote to the defaults. On Done
 * it validates the field and saves through the data access object before popping back. Cancel pops
 * without saving.
 */
#include "settings/activity_add_new.h"

#include "data/activity_dao.h"
#include "forms/ui_alerts.h"
#include "platform/environment.h"
#include "platform/ui/navigation_controller.h"
#include "settings/activity_type_keys.h"

SMActivityAddNew::SMActivityAddNew() : profileInContext_(SMActivityDAO().getCurrentProfile()) {
    const auto& defaults = *platform::env().defaults;
    // The mode is fixed at construction: true means renaming, with the chosen name prefilled and
    // the fixed "Edit Activity" title and header.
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
    // A missing name entry prefills empty text.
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
    // A field that fails validation shows an alert and keeps the screen open, with nothing saved.
    if (!addNewActivityType_->isValid()) {
        SMUIAlerts::showAlertWithTitle(platform::localizedString(kValidationTitleKey),
                                       platform::localizedString(kValidationDescriptionKey),
                                       platform::localizedString(kValidationButtonKey));
        return;
    }
    // Adding and renaming both pass only the label and the profile; the chosen type's identifier
    // in the defaults is not read here.
    SMActivityDAO().saveActivityTypeWithLabel(addNewActivityType_->value(), profileInContext_);
    goBack();
}
