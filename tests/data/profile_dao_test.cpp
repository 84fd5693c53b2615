/*
 * Tests how the profile DAO picks the current profile from the selected-profile key, and that hard
 * deletion of a profile removes its preferences while another profile keeps its own.
 */
#include <gtest/gtest.h>

#include "data/profile_dao.h"
#include "store_test_support.h"

namespace {

using data_test::StoreTest;

class ProfileDAOTest : public StoreTest {};

TEST_F(ProfileDAOTest, CurrentProfileChoice) {
    struct Case {
        const char* name;
        int profiles;
        std::optional<int> selected;  // index of the profile named, -1 for a uuid of none
        std::optional<int> expected;
    };
    // Profiles are made one clock step apart, so index 1 is the newer one. A key naming no
    // profile, or no key at all, falls back to the newest, and with no profiles the key is
    // removed.
    const std::vector<Case> cases = {
        {"no profile clears the key", 0, -1, std::nullopt},
        {"stored uuid names neither: newest", 2, -1, 1},
        {"no key: newest", 2, std::nullopt, 1},
        {"stored uuid names the older", 2, 0, 0},
        {"stored uuid names the newer", 2, 1, 1},
        {"single profile", 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own environment, so the profiles and keys of one case never reach the
        // next.
        platform::TestEnvironment fresh;
        SMProfileDAO dao;
        std::vector<std::shared_ptr<SMProfile>> made;
        for (int i = 0; i < c.profiles; ++i) {
            // Advancing the clock gives each profile a later creation time, which makes "newest"
            // well defined.
            fresh.clock().advance(1);
            made.push_back(dao.createProfileWithError());
        }
        ASSERT_TRUE(dao.saveUpdates());
        auto& defaults = *fresh.environment().defaults;
        if (c.selected)
            defaults.setString(SMProfileDAO::kSelectedProfileKey,
                               *c.selected < 0 ? "NOT-A-PROFILE" : made[*c.selected]->uuid());
        auto current = dao.getCurrentProfileWithError();
        if (!c.expected) {
            EXPECT_EQ(current, nullptr);
            EXPECT_FALSE(defaults.hasKey(SMProfileDAO::kSelectedProfileKey));
            continue;
        }
        EXPECT_EQ(current, made[*c.expected]);
        // Reloading the defaults from disk shows the choice was written out, not only set in
        // memory.
        fresh.reloadDefaults();
        EXPECT_EQ(fresh.environment().defaults->stringForKey(SMProfileDAO::kSelectedProfileKey),
                  current->uuid())
            << "the choice is written to disk";
    }
}

TEST_F(ProfileDAOTest, HardDeleteLeavesNothingOwnedByTheProfile) {
    SMProfileDAO dao;
    auto doomed = dao.createProfileWithError();
    auto kept = dao.createProfileWithError();
    for (const auto& profile : {doomed, kept}) {
        auto preference = dao.createPreferenceWithError();
        preference->setName("distance_unit");
        preference->setValue("1");
        profile->addPreferencesObject(preference);
    }
    ASSERT_TRUE(dao.saveUpdates());
    // Hard deletion removes the profile row and its one preference, leaving exactly the other
    // profile and its preference.
    ASSERT_TRUE(dao.hardDeleteProfile(doomed));
    EXPECT_EQ(storedRowCount("SMProfile"), 1);
    EXPECT_EQ(storedRowCount("SMPreferences"), 1);
    EXPECT_EQ(kept->getPreferenceWithName("distance_unit")->value(), "1");
    // A name that was never added yields null instead of a default record.
    EXPECT_EQ(kept->getPreferenceWithName("weight_unit"), nullptr);
}

}  // namespace
