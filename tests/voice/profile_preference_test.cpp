#include "voice/profile_preference.h"

#include <gtest/gtest.h>

#include "data/preferences.h"
#include "data/profile_dao.h"
#include "platform/test_environment.h"

namespace {

TEST(ProfilePreferenceTest, WritesTheCurrentProfilesRecordAndSavesAtOnce) {
    platform::TestEnvironment test;
    std::string error;
    EXPECT_FALSE(voice::setCurrentProfilePreference(voice::kAudioDipMusic, "1", &error));
    EXPECT_FALSE(error.empty()) << "no profile yet";
    EXPECT_EQ(voice::currentProfilePreference(voice::kAudioDipMusic), std::nullopt);

    SMProfileDAO dao;
    auto older = dao.createProfileWithError();
    test.clock().advance(1);
    auto current = dao.createProfileWithError();
    ASSERT_TRUE(dao.saveUpdates());

    test.clock().advance(60);
    ASSERT_TRUE(voice::setCurrentProfilePreference(voice::kAudioDipMusic, "1"));
    ASSERT_TRUE(voice::setCurrentProfilePreference(voice::kAudioDipMusic, "0"));
    EXPECT_EQ(voice::currentProfilePreference(voice::kAudioDipMusic), "0");
    EXPECT_EQ(current->preferences().size(), 1u) << "one record per name";
    EXPECT_TRUE(older->preferences().empty());
    const auto record = current->getPreferenceWithName(voice::kAudioDipMusic);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->lastUpdatedTime(), test.clock().now());
    EXPECT_FALSE(record->hasChanges()) << "saved";
}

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

}  // namespace
