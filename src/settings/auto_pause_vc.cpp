#include "settings/auto_pause_vc.h"

#include "data/sm_defaults.h"
#include "voice/profile_preference.h"

// Offers 61 rows, 30 to 90 seconds. Row r is stored as `realText(r + 30)`, so row 0 gives
// "30.000000"; reading back subtracts 30, and a missing value shows row 0.
SMAutoPauseVC::SMAutoPauseVC() : SMPreferenceFormVC(kTitleKey) {
    auto section = addSection(kSectionKey);
    addSwitch(*section, 1, kSwitchKey, SMDefaults::kAutoPauseOn);
    addListPicker(
        *section, 2, kPickerKey, SMDefaults::kAutoPauseSeconds,
        rangeOptions(kShortest, kLongest, "secs"),
        [](int row) { return realText(row + kShortest); },
        [](const std::string& stored) {
            return static_cast<int>(voice::preferenceNumber(stored).value_or(kShortest)) -
                   kShortest;
        });
}
