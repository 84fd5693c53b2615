/*
 * Checks the battery-saving settings that sit over the current profile's preferences. The
 * percentage picker offers 56 rows, where row n is 5 + n percent, from 5 % to 60 %. A chosen row
 * is stored as a real-number string, and a stored value maps back to its row, falling back to the
 * default 10 % row. The on/off switch is stored as "1" or "0". Every preference call needs a
 * current profile first, which makeCurrentProfile provides.
 */
#include "recording/battery_saving_settings.h"

#include <gtest/gtest.h>

#include "current_profile.h"
#include "platform/localization.h"
#include "platform/test_environment.h"
#include "voice/profile_preference.h"

namespace {

using recording_test::makeCurrentProfile;

TEST(BatterySavingSettingsTest, PickerRowsStoreTheirPercentageAsAReal) {
    platform::TestEnvironment test;
    ASSERT_TRUE(makeCurrentProfile());
    const auto rows = SMBatterySavingSettings::pickerRows();
    ASSERT_EQ(rows.size(), 56u);
    EXPECT_EQ(rows.front(), "5 %");
    EXPECT_EQ(rows[20], "25 %");
    EXPECT_EQ(rows.back(), "60 %");

    // Row 5 is 5 + 5 = 10 %.
    EXPECT_EQ(SMBatterySavingSettings::selectedRow(), 5) << "the default 10 %";
    SMBatterySavingSettings::selectRow(20);
    EXPECT_EQ(voice::currentProfilePreference(voice::kBatterySavingPercentage), "25.000000");
    EXPECT_DOUBLE_EQ(SMBatterySavingSettings::percentage(), 25.0);
    EXPECT_EQ(SMBatterySavingSettings::selectedRow(), 20);

    // -1 and 56 lie just outside rows 0 to 55, and selecting either leaves the stored 25 % in
    // place.
    for (int outside : {-1, 56}) {
        SMBatterySavingSettings::selectRow(outside);
        EXPECT_EQ(voice::currentProfilePreference(voice::kBatterySavingPercentage), "25.000000")
            << outside;
    }
    voice::setCurrentProfilePreference(voice::kBatterySavingPercentage, "75.000000");
    // 75 % is beyond the last row's 60 %, so no row matches and the default row 5 is shown.
    EXPECT_EQ(SMBatterySavingSettings::selectedRow(), 5)
        << "a stored value the picker lacks shows the default";
}

TEST(BatterySavingSettingsTest, TheSwitchIsStoredAsAWholeNumber) {
    platform::TestEnvironment test;
    ASSERT_TRUE(makeCurrentProfile());
    EXPECT_FALSE(SMBatterySavingSettings::savingOn()) << "off by default";
    SMBatterySavingSettings::setSavingOn(true);
    EXPECT_EQ(voice::currentProfilePreference(voice::kBatterySavingOn), "1");
    EXPECT_TRUE(SMBatterySavingSettings::savingOn());
    SMBatterySavingSettings::setSavingOn(false);
    EXPECT_EQ(voice::currentProfilePreference(voice::kBatterySavingOn), "0");
}

// The item is listed only when monitoring is on and a level is reported. A level of 0.0 counts as
// reported; -1 means unknown.
TEST(BatterySavingSettingsTest, ListedOnlyWhenTheDeviceReportsABatteryLevel) {
    struct Case {
        bool monitoring;
        float level;
        bool listed;
    } const cases[] = {
        {true, 0.5f, true}, {true, 0.0f, true}, {true, -1.0f, false}, {false, 0.5f, false}};
    for (const auto& c : cases) {
        // The battery is handed in directly, so this test needs no environment.
        platform::FixedBattery battery(c.level);
        battery.setMonitoringEnabled(c.monitoring);
        EXPECT_EQ(SMBatterySavingSettings::isListed(battery), c.listed)
            << c.monitoring << " " << c.level;
    }
}

// Each label key must resolve to non-empty localized text.
TEST(BatterySavingSettingsTest, EveryLabelHasAWording) {
    platform::TestEnvironment test;
    for (const char* key :
         {kBatterySavingSectionTitleKey, kBatterySavingActivateLabelKey,
          kBatterySavingPickerTitleKey, kBatterySavingItemLabelKey, kBatterySavingItemIconKey}) {
        EXPECT_FALSE(platform::localizedString(key).empty()) << key;
    }
}

}  // namespace
