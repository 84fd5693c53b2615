#pragma once

#include "settings/preference_form_vc.h"

// The auto-pause settings: the switch ("autoPause_on") and the seconds without progress after
// which a recording pauses ("autoPause_seconds", 30 to 90, stored "%f").
class SMAutoPauseVC : public SMPreferenceFormVC {
  public:
    static constexpr const char* kTitleKey = "settings.Autopause.Title";
    static constexpr const char* kSectionKey = "settings.Autopause.sectionTitle";
    static constexpr const char* kSwitchKey = "settings.Autopause.activateLabel";
    static constexpr const char* kPickerKey = "settings.Autopause.PickerTitle";
    static constexpr int kShortest = 30;
    static constexpr int kLongest = 90;

    SMAutoPauseVC();
};
