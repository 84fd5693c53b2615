#pragma once

#include "settings/preference_form_vc.h"

// The battery-saving settings: the switch ("battery_Saving_On") and the battery level, 5 to
// 60 percent, at which a recording pauses ("battery_Saving_Percentage", stored "%f").
class SMBatteryManagement : public SMPreferenceFormVC {
  public:
    static constexpr const char* kTitleKey = "settings.batterySaving.title";
    static constexpr const char* kSectionKey = "settings.batterySaving.sectionTitle";
    static constexpr const char* kSwitchKey = "settings.batterySaving.activateLabel";
    static constexpr const char* kPickerKey = "settings.batterySaving.PickerTitle";
    static constexpr int kLowest = 5;
    static constexpr int kHighest = 60;

    SMBatteryManagement();
};
