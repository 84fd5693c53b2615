#pragma once

#include <string>
#include <vector>

namespace platform {
class Battery;
}

// Localisation keys of the battery-saving settings.
inline constexpr const char* kBatterySavingSectionTitleKey = "settings.batterySaving.sectionTitle";
inline constexpr const char* kBatterySavingActivateLabelKey =
    "settings.batterySaving.activateLabel";
inline constexpr const char* kBatterySavingPickerTitleKey = "settings.batterySaving.PickerTitle";
inline constexpr const char* kBatterySavingItemLabelKey = "settings.item.batterySaving.label";
inline constexpr const char* kBatterySavingItemIconKey = "settings.item.batterySaving.icon";

// The battery-saving settings of the current profile, as the settings screen shows and stores
// them: a switch ("battery_Saving_On", stored as "%i") and a percentage picker with the rows
// "5 %" to "60 %" ("battery_Saving_Percentage", stored as "%f"). Main thread only.
class SMBatterySavingSettings {
public:
    static constexpr int kLowestPercentage = 5;
    static constexpr int kHighestPercentage = 60;
    static constexpr int kDefaultPercentage = 10;
    // Item and section tags of the screen's form.
    static constexpr int kSwitchTag = 1;
    static constexpr int kPickerTag = 2;
    static constexpr int kSectionTag = 1;

    static std::vector<std::string> pickerRows();
    // The row showing the stored percentage; the default's row when it is not one of them.
    static int selectedRow();

    static bool savingOn();
    // The stored percentage; the default when it cannot be read.
    static double percentage();
    static void setSavingOn(bool on);
    // Stores the percentage of picker row `row`; rows outside the picker are ignored.
    static void selectRow(int row);

    // The settings home lists the screen only when the device reports a battery level.
    static bool isListed(const platform::Battery& battery);
};
