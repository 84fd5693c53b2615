#pragma once

#include "settings/preference_form_vc.h"

// The sharing settings: which ways a finished activity is announced (Facebook, Twitter, e-mail),
// whether it is shared by itself, with its map and its start time, and whether it is sent to the
// training-log account. Signing in to the networks comes with the sharing screens.
class SMSharingVC : public SMPreferenceFormVC {
  public:
    static constexpr const char* kTitleKey = "sharing.title";
    static constexpr const char* kNetworksSectionKey = "sharing.networks.sectionTitle";
    static constexpr const char* kFacebookKey = "sharing.facebook";
    static constexpr const char* kTwitterKey = "sharing.twitter";
    static constexpr const char* kEmailKey = "sharing.email";
    static constexpr const char* kOptionsSectionKey = "sharing.options.sectionTitle";
    static constexpr const char* kAutoKey = "sharing.auto";
    static constexpr const char* kMapKey = "sharing.map";
    static constexpr const char* kStartTimeKey = "sharing.starttime";
    static constexpr const char* kAccountSectionKey = "sharing.account.sectionTitle";
    static constexpr const char* kSendActivitiesKey = "sharing.account.send";

    SMSharingVC();
};
