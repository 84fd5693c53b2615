/*
 * Builds a fixed two-section table once, in the constructor: the logo, then the default-profile
 * and new-account rows, told apart by tag. Each appearance clears the register flags and, if a
 * go-home flag is set, pushes the launch screen. Selecting a row sets the profile-from-register
 * flag before moving on.
 */
#include "app/register_vc.h"

#include "app/launch_pad_vc.h"
#include "data/profile_dao.h"
#include "data/sm_defaults.h"
#include "platform/environment.h"
#include "platform/log.h"
#include "platform/ui/navigation_controller.h"
#include "settings/profile_add_new_vc.h"

SMRegisterVC::SMRegisterVC() {
    auto& parms = widgetTableParms();
    parms.title = platform::localizedString(kTitleKey);
    parms.helpEnabled = true;
    parms.helpKey = kHelpKey;
    parms.helpText = platform::localizedString(kHelpTextKey);
    parms.helpTitle = platform::localizedString(kHelpTitleKey);
    parms.lockScroll = true;

    auto logo = std::make_shared<SMWidgetSection>();
    auto header = SMWidget::initWithType(kWidgetHeaderGraphic);
    header->setIcon(kLogoImage);
    logo->widgetArray().push_back(header);
    widgetSectionsArray().push_back(logo);

    auto choices = std::make_shared<SMWidgetSection>();
    choices->setSectionHeaderTxt(platform::localizedString(kHeaderKey));
    choices->setSectionFooterTxt(platform::localizedString(kFooterKey));
    auto defaultProfile = SMWidget::initWithType(kWidgetSmallSelect);
    // This label is shown as written, not looked up as a localised string.
    defaultProfile->setMainLabel(kDefaultProfileLabel);
    defaultProfile->setTag(kDefaultProfileTag);
    auto account = SMWidget::initWithType(kWidgetSmallSelect);
    account->setMainLabel(platform::localizedString(kGetAccountKey));
    account->setTag(kGetAccountTag);
    choices->widgetArray() = {defaultProfile, account};
    widgetSectionsArray().push_back(choices);
}

void SMRegisterVC::viewWillAppear() {
    auto& defaults = *platform::env().defaults;
    // Both register flags start cleared on every appearance.
    defaults.removeObject(kFromRegisterKey);
    defaults.removeObject(kProfileFromRegisterKey);
    defaults.synchronize();
    SMWidgetRenderVC::viewWillAppear();
    // At most one flag is taken per appearance: with both set, only kGoToHomeKey is cleared and
    // the launch screen pushed, and the other flag remains for the next appearance.
    for (const auto* key : {kGoToHomeKey, kNeedToGoHomeKey}) {
        if (!defaults.boolForKey(key)) continue;
        defaults.removeObject(key);
        defaults.synchronize();
        pushLaunchScreen();
        return;
    }
}

void SMRegisterVC::pushLaunchScreen() {
    if (auto* navigation = navigationController())
        navigation->pushViewController(std::make_shared<SMLaunchPadVC>());
}

void SMRegisterVC::widgetValueSelected(SMWidget& widget) {
    auto& defaults = *platform::env().defaults;
    if (widget.tag() == kDefaultProfileTag) {
        SMProfileDAO profiles;
        // If no default profile comes back, nothing is saved, yet the flag is set and the launch
        // screen still follows; a failed save is only logged.
        if (auto profile = profiles.createDefaultProfile()) {
            SMDefaults::loadProfileWithDefaults(profile);
            std::string error;
            if (!profiles.saveUpdates(&error))
                platform::log("the default profile was not saved: " + error);
        }
        defaults.setBool(kProfileFromRegisterKey, true);
        defaults.synchronize();
        // The training-log account menu comes here once it is built; until then the launch
        // screen follows at once, where the settings offer the sharing accounts.
        pushLaunchScreen();
    } else if (widget.tag() == kGetAccountTag) {
        defaults.setBool(kProfileFromRegisterKey, true);
        defaults.synchronize();
        // The new-account screen is given a launch screen as its destination.
        auto screen = std::make_shared<SMProfileAddNewVC>(true);
        screen->setDestinationViewController(std::make_shared<SMLaunchPadVC>());
        screen->setIsComingFromIstTimeRegisterScreen(true);
        if (auto* navigation = navigationController()) navigation->pushViewController(screen);
    }
}
