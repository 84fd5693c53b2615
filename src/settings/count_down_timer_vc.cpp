#include "settings/count_down_timer_vc.h"

#include "data/sm_defaults.h"
#include "voice/profile_preference.h"

// Unlike the other range screens, the row index itself is stored: row 0 (labelled "5 secs") is
// stored as "0.000000" and read straight back as row 0.
SMCountDownTimerVC::SMCountDownTimerVC() : SMPreferenceFormVC(kTitleKey) {
    auto section = addSection(kSectionKey);
    addSwitch(*section, 1, kSwitchKey, SMDefaults::kCountdowntimerOn);
    addListPicker(
        *section, 2, kPickerKey, SMDefaults::kCountdowntimerSeconds,
        rangeOptions(kShortest, kLongest, "secs"), [](int row) { return realText(row); },
        [](const std::string& stored) {
            return static_cast<int>(voice::preferenceNumber(stored).value_or(0));
        });
}
