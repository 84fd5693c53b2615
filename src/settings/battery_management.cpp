#include "settings/battery_management.h"

#include "data/sm_defaults.h"
#include "voice/profile_preference.h"

// Offers 56 rows, 5 to 60 percent. Row r is stored as `realText(r + 5)`, e.g. row 55 gives
// "60.000000"; reading back subtracts 5, and a missing value shows row 0.
SMBatteryManagement::SMBatteryManagement() : SMPreferenceFormVC(kTitleKey) {
    auto section = addSection(kSectionKey);
    addSwitch(*section, 1, kSwitchKey, SMDefaults::kBatterySavingOn);
    addListPicker(
        *section, 2, kPickerKey, SMDefaults::kBatterySavingPercentage,
        rangeOptions(kLowest, kHighest, "%"), [](int row) { return realText(row + kLowest); },
        [](const std::string& stored) {
            return static_cast<int>(voice::preferenceNumber(stored).value_or(kLowest)) - kLowest;
        });
}
