/*
 * Lays out the sharing preferences as three sections of switches: networks, sharing options and
 * the training-log account. Each switch gets a distinct tag from 1 to 7 and is bound to one
 * SMDefaults preference name.
 */
#include "settings/sharing_vc.h"

#include "data/sm_defaults.h"

SMSharingVC::SMSharingVC() : SMPreferenceFormVC(kTitleKey) {
    auto networks = addSection(kNetworksSectionKey);
    addSwitch(*networks, 1, kFacebookKey, SMDefaults::kFacebookSharingOn);
    addSwitch(*networks, 2, kTwitterKey, SMDefaults::kTwitterSharingOauthOn);
    addSwitch(*networks, 3, kEmailKey, SMDefaults::kEmailSharingOn);
    auto options = addSection(kOptionsSectionKey);
    addSwitch(*options, 4, kAutoKey, SMDefaults::kAutoSharingOn);
    addSwitch(*options, 5, kMapKey, SMDefaults::kMapSharingOn);
    addSwitch(*options, 6, kStartTimeKey, SMDefaults::kStartTimeOn);
    auto account = addSection(kAccountSectionKey);
    addSwitch(*account, 7, kSendActivitiesKey, SMDefaults::kVeltranoSendActivitiesOn);
}
