#pragma once

#include "settings/preference_form_vc.h"

// The start countdown settings: the switch ("countdowntimer_on") and its length, 5 to 60
// seconds, stored as the row index (the length minus 5) with "%f" in "countdowntimer_seconds".
class SMCountDownTimerVC : public SMPreferenceFormVC {
  public:
    static constexpr const char* kTitleKey = "settings.countdown.Title";
    static constexpr const char* kSectionKey = "settings.countdown.sectionTitle";
    static constexpr const char* kSwitchKey = "settings.countdown.activateLabel";
    static constexpr const char* kPickerKey = "settings.countdown.PickerTitle";
    static constexpr int kShortest = 5;
    static constexpr int kLongest = 60;

    SMCountDownTimerVC();
};
