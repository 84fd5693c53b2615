/*
 * Builds the new-account form of two required fields. On Save, `rightButtonPressed` validates both
 * fields and calls `createProfile`, which makes, fills and saves a profile before recording it as
 * current in the application defaults. Any failure shows one alert and keeps the screen. On
 * success the destination screen is pushed if one was set, otherwise this screen is popped.
 */
#include "settings/profile_add_new_vc.h"

#include "data/profile_dao.h"
#include "data/sm_defaults.h"
#include "forms/ui_alerts.h"
#include "platform/environment.h"
#include "platform/ui/navigation_controller.h"

SMProfileAddNewVC::SMProfileAddNewVC(bool firstTimeRegistration)
    : firstTimeRegistration_(firstTimeRegistration) {
    auto& parms = widgetTableParms();
    parms.title = platform::localizedString(kTitleKey);
    parms.rightButtonEnabled = true;
    parms.rightButtonTxt = platform::localizedString(kSaveKey);
    auto section = std::make_shared<SMWidgetSection>();
    section->setSectionHeaderTxt(platform::localizedString(kSectionKey));
    email_ = SMWidget::initWithType(kWidgetEditText);
    email_->setMainLabel(platform::localizedString(kEmailKey));
    email_->setDataType(kDataTypeEmail);
    email_->setCanEditValue(true);
    email_->setRequired(true);
    email_->setTag(1);
    password_ = SMWidget::initWithType(kWidgetEditText);
    password_->setMainLabel(platform::localizedString(kPasswordKey));
    password_->setDataType(kDataTypePassword);
    password_->setCanEditValue(true);
    password_->setRequired(true);
    password_->setTag(2);
    section->widgetArray() = {email_, password_};
    widgetSectionsArray().push_back(section);
}

bool SMProfileAddNewVC::createProfile() {
    auto& defaults = *platform::env().defaults;
    const std::string email = email_->value();
    // An e-mail equal to the one last created here counts as success without making a second
    // profile, e.g. when Save is pressed again.
    if (defaults.stringForKey(kLastEmailKey) == email) return true;
    SMProfileDAO profiles;
    auto profile = profiles.createProfileWithError();
    // A failed creation or save returns false before anything is written to the defaults.
    if (!profile) return false;
    profile->setEmail(email);
    // The profile's own password is newly generated; the typed password is never set on the
    // profile.
    profile->setPassword(SMProfileDAO::makeNewAccountPassword());
    SMDefaults::loadProfileWithDefaults(profile);
    if (!profiles.saveUpdates()) return false;
    defaults.setString(kLastEmailKey, email);
    defaults.setString(SMProfileDAO::kSelectedProfileKey, profile->uuid());
    defaults.synchronize();
    // The typed password is stored only after the profile is saved and selected.
    SMProfileDAO::storeAccountPassword(email, password_->value());
    return true;
}

void SMProfileAddNewVC::rightButtonPressed() {
    // Invalid fields and a failed creation show the same alert.
    if (!email_->isValid() || !password_->isValid() || !createProfile()) {
        SMUIAlerts::showAlertWithTitle(platform::localizedString(kInvalidTitleKey),
                                       platform::localizedString(kInvalidMessageKey),
                                       platform::localizedString(kInvalidButtonKey));
        return;
    }
    auto* navigation = navigationController();
    // Without a navigation controller nothing moves, even though the profile was created.
    if (!navigation) return;
    if (destinationViewController_) {
        navigation->pushViewController(destinationViewController_);
    } else {
        navigation->popViewControllerAnimated();
    }
}
