/*
 * Reads and writes the current profile's battery-saving switch and percentage, and maps the
 * percentage to and from picker rows, where row 0 is 5 % and row 55 is 60 %.
 */
#include "recording/battery_saving_settings.h"

#include <cmath>
#include <cstdio>

#include "platform/battery.h"
#include "voice/profile_preference.h"

std::vector<std::string> SMBatterySavingSettings::pickerRows() {
    std::vector<std::string> rows;
    for (int percent = kLowestPercentage; percent <= kHighestPercentage; ++percent) {
        rows.push_back(std::to_string(percent) + " %");
    }
    return rows;
}

int SMBatterySavingSettings::selectedRow() {
    const double stored = percentage();
    // The stored value is rounded: 9.6 gives 10, which is row 5. An out-of-range value such as 70
    // also gives row 5, the default's row.
    const long percent = std::lround(stored);
    if (percent < kLowestPercentage || percent > kHighestPercentage)
        return kDefaultPercentage - kLowestPercentage;
    return static_cast<int>(percent) - kLowestPercentage;
}

bool SMBatterySavingSettings::savingOn() {
    return voice::preferenceIsOn(voice::currentProfilePreference(voice::kBatterySavingOn));
}

double SMBatterySavingSettings::percentage() {
    const auto stored =
        voice::preferenceNumber(voice::currentProfilePreference(voice::kBatterySavingPercentage));
    return stored.value_or(kDefaultPercentage);
}

void SMBatterySavingSettings::setSavingOn(bool on) {
    char text[16];
    // The switch is stored as the text "1" or "0".
    std::snprintf(text, sizeof text, "%i", on ? 1 : 0);
    voice::setCurrentProfilePreference(voice::kBatterySavingOn, text);
}

void SMBatterySavingSettings::selectRow(int row) {
    // Rows 0 to 55 are accepted; row 3 stores "8.000000".
    if (row < 0 || row > kHighestPercentage - kLowestPercentage) return;
    char text[32];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(row + kLowestPercentage));
    voice::setCurrentProfilePreference(voice::kBatterySavingPercentage, text);
}

bool SMBatterySavingSettings::isListed(const platform::Battery& battery) {
    // A negative level means the device reports none.
    return battery.isMonitoringEnabled() && battery.level() >= 0.0f;
}
