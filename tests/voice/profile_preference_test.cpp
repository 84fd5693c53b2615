/*
 * Tests the voice module's profile preference helpers. A write goes to the later-created profile's
 * single record for that name and is saved at once. Stored text is read as a flag and as a number
 * only when the whole text is a number. A scoped PreferenceOverride shadows the stored value,
 * nests, and never writes to the store.
 */
#include "voice/profile_preference.h"

#include <gtest/gtest.h>

#include "data/core_data_context.h"
#include "data/preferences.h"
#include "data/profile_dao.h"
#include "platform/test_environment.h"

namespace {

TEST(ProfilePreferenceTest, WritesTheCurrentProfilesRecordAndSavesAtOnce) {
    platform::TestEnvironment test;
    std::string error;
    // With no profile in the store the write fails and fills the error text, and a read gives
    // nullopt.
    EXPECT_FALSE(voice::setCurrentProfilePreference(voice::kAudioDipMusic, "1", &error));
    EXPECT_FALSE(error.empty()) << "no profile yet";
    EXPECT_EQ(voice::currentProfilePreference(voice::kAudioDipMusic), std::nullopt);

    SMProfileDAO dao;
    auto older = dao.createProfileWithError();
    // The clock advance gives the two profiles different creation times; only the later one is
    // expected to receive the preference.
    test.clock().advance(1);
    auto current = dao.createProfileWithError();
    ASSERT_TRUE(dao.saveUpdates());

    // The 60-second advance lets the update-time check below tell the preference write apart from
    // the profile creations.
    test.clock().advance(60);
    ASSERT_TRUE(voice::setCurrentProfilePreference(voice::kAudioDipMusic, "1"));
    // A second write under the same name must change the existing record, which the size check of
    // 1 confirms.
    ASSERT_TRUE(voice::setCurrentProfilePreference(voice::kAudioDipMusic, "0"));
    EXPECT_EQ(voice::currentProfilePreference(voice::kAudioDipMusic), "0");
    EXPECT_EQ(current->preferences().size(), 1u) << "one record per name";
    EXPECT_TRUE(older->preferences().empty());
    const auto record = current->getPreferenceWithName(voice::kAudioDipMusic);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->lastUpdatedTime(), test.clock().now());
    // hasChanges being false shows that the write was saved and not left pending.
    EXPECT_FALSE(record->hasChanges()) << "saved";
}

// Only text that is wholly a number counts: "1 please", "loud", "nan", an empty string and a
// missing value give no number and read as off. Any nonzero number, such as 0.25, reads as on.
TEST(ProfilePreferenceTest, StoredTextReadAsFlagsAndNumbers) {
    struct Case {
        std::optional<std::string> stored;
        bool on;
        std::optional<double> number;
    } const cases[] = {
        {"1", true, 1.0},
        {"0", false, 0.0},
        {"1.000000", true, 1.0},
        {"0.250000", true, 0.25},
        {"", false, std::nullopt},
        {std::nullopt, false, std::nullopt},
        {"loud", false, std::nullopt},
        {"1 please", false, std::nullopt},
        {"nan", false, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(voice::preferenceIsOn(c.stored), c.on) << c.stored.value_or("(none)");
        EXPECT_EQ(voice::preferenceNumber(c.stored), c.number) << c.stored.value_or("(none)");
    }
}

TEST(ProfilePreferenceTest, AnOverrideStandsInForAWhileWithoutTouchingTheStore) {
    platform::TestEnvironment test;
    SMProfileDAO dao;
    dao.createProfileWithError();
    ASSERT_TRUE(dao.saveUpdates());
    ASSERT_TRUE(voice::setCurrentProfilePreference(voice::kAudioDipMusic, "0"));
    const auto record = voice::currentProfilePreferenceRecord(voice::kAudioDipMusic);
    const auto savedAt = record->lastUpdatedTime();

    {
        // The override lasts for the scope of run; the inner override takes precedence while it
        // exists, and the outer value returns when it ends.
        voice::PreferenceOverride run(voice::kAudioDipMusic, "1");
        EXPECT_EQ(voice::currentProfilePreference(voice::kAudioDipMusic), "1");
        EXPECT_EQ(voice::preferenceValue(voice::kAudioDipMusic, record), "1");
        {
            voice::PreferenceOverride inner(voice::kAudioDipMusic, "2");
            EXPECT_EQ(voice::currentProfilePreference(voice::kAudioDipMusic), "2");
        }
        EXPECT_EQ(voice::currentProfilePreference(voice::kAudioDipMusic), "1");
        EXPECT_EQ(voice::preferenceValue(voice::kBatterySavingOn, nullptr), std::nullopt);
        // An override also answers for a name the profile has no record of, as preferenceValue
        // with a null record shows.
        voice::PreferenceOverride missing(voice::kBatterySavingOn, "1");
        EXPECT_EQ(voice::preferenceValue(voice::kBatterySavingOn, nullptr), "1")
            << "stands in for a preference the profile lacks too";
        // The record's value, its pending changes and the shared data context all stay untouched
        // while overrides are active.
        EXPECT_EQ(record->value(), "0");
        EXPECT_FALSE(record->hasChanges());
        EXPECT_FALSE(SMCoreDataContext::getSharedDataContext()->hasChanges());
    }
    EXPECT_EQ(voice::currentProfilePreference(voice::kAudioDipMusic), "0");
    // The unchanged update time confirms that ending the overrides wrote nothing back.
    EXPECT_EQ(record->lastUpdatedTime(), savedAt);
}

}  // namespace
