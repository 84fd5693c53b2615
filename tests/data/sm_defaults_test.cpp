/*
 * Tests how SMDefaults seeds a profile. loadProfileWithDefaults gives a new profile its full
 * preference set with units chosen by locale, three interval workouts and its activity types,
 * while migrateProfileWithDefaults adds only what an existing profile lacks. Helpers read
 * preferences as a name-to-value map, reread a profile through a reset context so assertions see
 * what was saved, and set one preference followed by a save. Further tests cover seeding several
 * times, a flag-driven value changed by a later migration, and the pedometer flag dropping the
 * cycling type.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "data/activity_dao.h"
#include "data/pace_interval.h"
#include "data/preferences.h"
#include "data/profile_dao.h"
#include "data/sm_defaults.h"
#include "data/work_out_dao.h"
#include "platform/log.h"
#include "store_test_support.h"

namespace {

using data_test::StoreTest;
using Preferences = std::map<std::string, std::string>;

// Every preference a profile has, by name. A name held twice fails the test.
Preferences preferencesOf(const SMProfile& profile) {
    Preferences result;
    for (const auto& preference : profile.preferences()) {
        // emplace reports false for a name already in the map, so a duplicate fails the test
        // instead of silently keeping the first; an absent name maps to an empty key and an absent
        // value to "<absent>".
        const bool added =
            result
                .emplace(preference->name().value_or(""), preference->value().value_or("<absent>"))
                .second;
        EXPECT_TRUE(added) << "two records named " << preference->name().value_or("");
    }
    return result;
}

Preferences expectedNewProfilePreferences(const std::string& distance, const std::string& weight,
                                          const std::string& height) {
    // The full set a new profile must hold, where only the three unit values vary between cases.
    return {
        {"distance_unit", distance},
        {"weight_unit", weight},
        {"height_unit", height},
        {"start_with_timer_start", "0"},
        {"shuffle", "0"},
        {"playlist", "0"},
        {"powersong", ""},
        {"audio_dip_music", "0"},
        {"audio_feedback", "6"},
        {"audio_interupt_music", "0"},
        {"audio_feedback_vol", "1.000000"},
        {"audio_feedback_elements", "5:6:2:1:0"},
        {"facebook_sharing_on", "0"},
        {"email_sharing_on", "0"},
        {"auto_sharing_on", "0"},
        {"map_sharing_on", "1"},
        {"start_time_on", "1"},
        {"emailsharing_address_1", ""},
        {"emailsharing_address_2", ""},
        {"emailsharing_address_3", ""},
        {"facebook_FBUserId", ""},
        {"facebook_FBSessionKey", ""},
        {"facebook_FBSessionSecret", ""},
        {"facebook_FBSessionExpires", ""},
        {"twitter_sharing_oauth_on", "0"},
        {"twitter_oath_token", ""},
        {"veltrano_username", ""},
        {"veltrano_password", ""},
        {"veltrano_send_activities_on", "0"},
        {"activity_types_saved", ""},
        {"countdowntimer_on", "0"},
        {"countdowntimer_seconds", "5"},
        {"battery_Saving_On", "0"},
        {"battery_Saving_Percentage", "10"},
        {"autoPause_on", "0"},
        {"autoPause_seconds", "30"},
        {"using_veltranogps", "0"},
    };
}

class SMDefaultsTest : public StoreTest {
  protected:
    std::shared_ptr<SMProfile> newProfile(const std::string& email = "runner@example.org") {
        // A new DAO makes the profile, and the email is set but not saved here.
        auto profile = SMProfileDAO().createProfileWithError();
        profile->setEmail(email);
        return profile;
    }
    // The profile's records as a fresh context reads them from the file.
    std::shared_ptr<SMProfile> reread(const std::shared_ptr<SMProfile>& profile) {
        // Resetting the context drops cached objects, so the list is fetched from the file; when
        // the profile is not found the test fails, and the in-memory profile is returned so it can
        // go on.
        context()->reset();
        for (const auto& stored : SMProfileDAO().getProfileListWithError()) {
            if (stored->uuid() == profile->uuid()) return stored;
        }
        ADD_FAILURE() << "the profile was not saved";
        return profile;
    }
    void setPreference(const SMProfile& profile, const std::string& name,
                       const std::string& value) {
        // The preference must already exist, as seeding makes it, and the save makes the new value
        // visible to reread.
        profile.getPreferenceWithName(name)->setValue(value);
        ASSERT_TRUE(SMProfileDAO().saveUpdates());
    }
};

TEST_F(SMDefaultsTest, NewProfileGetsEveryPreferenceWithUnitsByCountry) {
    const struct {
        const char* locale;
        const char* distance;
        const char* weight;
        const char* height;
    } cases[] = {
        {"en_GB", "0", "0", "1"}, {"en_US", "0", "0", "1"}, {"de_DE", "1", "1", "0"},
        {"en_AU", "1", "1", "0"}, {"fr", "1", "1", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        platform::TestEnvironment fresh;
        fresh.environment().locale = c.locale;
        std::vector<std::string> logged;
        const auto previousSink =
            platform::setLogSink([&](std::string_view line) { logged.emplace_back(line); });
        auto profile = newProfile("ann@example.org");
        SMDefaults::loadProfileWithDefaults(profile);
        platform::setLogSink(previousSink);

        // The label is taken from the email and also written to the log.
        EXPECT_EQ(profile->label(), "ann@example.org");
        EXPECT_NE(std::find(logged.begin(), logged.end(), "profile label is:ann@example.org"),
                  logged.end());
        EXPECT_EQ(preferencesOf(*reread(profile)),
                  expectedNewProfilePreferences(c.distance, c.weight, c.height));
    }
}

TEST_F(SMDefaultsTest, NewProfileGetsThreeIntervalTrainingsAndThreeTypesRunningFirst) {
    struct Interval {
        std::int64_t type;
        double amount;
        std::int64_t pace;
        std::int64_t row;
        bool operator==(const Interval&) const = default;
    };
    struct Training {
        std::string label;
        std::vector<Interval> intervals;
        std::int64_t repeatFreq, warmuptime, cooldownTime;
    };
    const struct {
        const char* locale;
        std::int64_t sportsConditioningDistanceType;  // the user's unit: 1 miles, 0 kilometres
    } cases[] = {{"en_GB", 1}, {"de_DE", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        platform::TestEnvironment fresh;
        fresh.environment().locale = c.locale;
        auto profile = newProfile();
        SMDefaults::loadProfileWithDefaults(profile);
        profile = reread(profile);
        // Each interval is {type, amount, pace, row}. The labels must match exactly, trailing
        // space included, and only the second Sports Conditioning interval's type follows the
        // locale's distance unit.
        const std::vector<Training> expected = {
            {"Pace Changes Every 0.5 Mile ", {{1, 0.5, 1, 0}, {1, 0.5, 3, 0}}, 5, 5, 0},
            {"Alternating Pace Every 1 Min", {{2, 60, 1, 0}, {2, 60, 3, 0}}, 21, 10, 0},
            {"Sports Conditioning",
             {{2, 120, 3, 0}, {c.sportsConditioningDistanceType, 0.5, 1, 1}},
             3,
             5,
             5},
        };

        const auto workouts = profile->workouts();
        ASSERT_EQ(workouts.size(), expected.size());
        for (const auto& want : expected) {
            SCOPED_TRACE(want.label);
            // Workouts are matched by label, so the test does not depend on the order in which
            // they are returned.
            const auto found =
                std::find_if(workouts.begin(), workouts.end(),
                             [&](const auto& workout) { return workout->label() == want.label; });
            ASSERT_NE(found, workouts.end());
            EXPECT_EQ((*found)->type(), 0);
            const auto training = (*found)->intervalTraining();
            ASSERT_NE(training, nullptr);
            EXPECT_EQ(training->repeatFreq(), want.repeatFreq);
            EXPECT_EQ(training->warmuptime(), want.warmuptime);
            EXPECT_EQ(training->cooldownTime(), want.cooldownTime);
            std::vector<Interval> intervals;
            for (const auto& interval : SMWorkOutDAO().getPaceIntervalsForInterval(training)) {
                // -1 stands for an absent amount or pace, so the comparison shows it instead of
                // throwing.
                intervals.push_back({interval->type(), interval->amount().value_or(-1),
                                     interval->pace().value_or(-1), interval->rowOrder()});
            }
            EXPECT_EQ(intervals, want.intervals);
        }

        std::vector<std::string> labels;
        for (const auto& type : SMActivityDAO().getActivityTypesListWithProfile(profile)) {
            labels.push_back(type->label().value_or(""));
            EXPECT_FALSE(type->deleted());
        }
        // Running comes first, then Cycling and Walking, and none of them is marked deleted.
        EXPECT_EQ(labels, (std::vector<std::string>{"Running", "Cycling", "Walking"}));
    }
}

TEST_F(SMDefaultsTest, SeedingTwiceInEitherModeCreatesNothingAndKeepsTheUsersValues) {
    auto profile = newProfile();
    SMDefaults::loadProfileWithDefaults(profile);
    setPreference(*profile, "audio_feedback", "3");
    setPreference(*profile, "distance_unit", "1");
    // The snapshot includes the user's two edits, which later seeding must not overwrite.
    auto expected = preferencesOf(*profile);
    const auto workouts = profile->workouts().size();
    const auto types = profile->activityTypes().size();

    // Migration, load and migration again in mixed order must add no records and keep the edited
    // values.
    SMDefaults::migrateProfileWithDefaults(profile);
    SMDefaults::loadProfileWithDefaults(profile);
    SMDefaults::migrateProfileWithDefaults(profile);

    profile = reread(profile);
    EXPECT_EQ(preferencesOf(*profile), expected);
    EXPECT_EQ(profile->workouts().size(), workouts);
    EXPECT_EQ(profile->activityTypes().size(), types);
}

TEST_F(SMDefaultsTest, AutoDetectedValueFollowsTheFlagOnEveryRun) {
    auto profile = newProfile();
    SMDefaults::loadProfileWithDefaults(profile);
    EXPECT_EQ(profile->getPreferenceWithName("using_veltranogps")->value(), "0");
    // Once the flag is set, migration rewrites the existing preference to 1, unlike values the
    // user chose.
    environment.environment().defaults->setBool(SMDefaults::kIsVLVersionKey, true);
    SMDefaults::migrateProfileWithDefaults(profile);
    EXPECT_EQ(reread(profile)->getPreferenceWithName("using_veltranogps")->value(), "1");
}

TEST_F(SMDefaultsTest, MigrationAddsOnlyWhatIsMissing) {
    // A profile from an older release: units chosen without "height_unit", one audio value set,
    // activity types all soft-deleted and never marked as seeded.
    environment.environment().locale = "en_GB";
    auto profile = newProfile();
    for (const auto& [name, value] : Preferences{{"distance_unit", "1"}, {"audio_feedback", "2"}}) {
        auto preference = SMProfileDAO().createPreferenceWithError();
        preference->setName(name);
        preference->setValue(value);
        profile->addPreferencesObject(preference);
    }
    auto oldType = SMActivityDAO().createActivityTypeWithProfile(profile);
    oldType->setLabel(std::string("Rowing"));
    oldType->setDeleted(true);
    ASSERT_TRUE(SMProfileDAO().saveUpdates());

    SMDefaults::migrateProfileWithDefaults(profile);
    profile = reread(profile);

    // Migration adds every missing preference except the weight and height units, keeps the stored
    // distance_unit, and leaves the existing audio_feedback at 2.
    auto expected = expectedNewProfilePreferences("1", "", "");
    expected.erase("weight_unit");
    expected.erase("height_unit");
    expected["audio_feedback"] = "2";
    EXPECT_EQ(preferencesOf(*profile), expected);
    // Any stored activity type, even a soft-deleted one, makes migration skip seeding workouts and
    // types, so the old type stays the only one.
    EXPECT_TRUE(profile->workouts().empty()) << "the soft-deleted type still counts as a type";
    ASSERT_EQ(profile->activityTypes().size(), 1u);
    EXPECT_TRUE(profile->activityTypes().front()->deleted());
}

TEST_F(SMDefaultsTest, PedometerVersionGetsNoCyclingType) {
    // With the pedometer flag set before seeding, the default types leave out Cycling.
    environment.environment().defaults->setBool(SMDefaults::kIsPedoVersionKey, true);
    auto profile = newProfile();
    SMDefaults::loadProfileWithDefaults(profile);
    std::vector<std::string> labels;
    for (const auto& type : SMActivityDAO().getActivityTypesListWithProfile(reread(profile))) {
        labels.push_back(type->label().value_or(""));
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Running", "Walking"}));
}

}  // namespace
