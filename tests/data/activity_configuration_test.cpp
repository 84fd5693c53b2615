/*
 * Checks that SMActivityConfiguration remembers the last type and workout used, and offers them
 * again only while they belong to the selected profile and are not soft-deleted. The fixture makes
 * two profiles a second apart, each with a type and a workout, saves them and selects the second
 * one through the defaults. saveAsRecent writes the recent keys and loadRecent looks the records
 * up again. A gone type drops the whole configuration, while a gone workout drops only the
 * workout.
 */
#include <gtest/gtest.h>

#include "data/activity_configuration.h"
#include "data/activity_dao.h"
#include "data/profile_dao.h"
#include "data/work_out_dao.h"
#include "store_test_support.h"

namespace {

using data_test::StoreTest;

class SMActivityConfigurationTest : public StoreTest {
  protected:
    void SetUp() override {
        SMProfileDAO profiles;
        other = profiles.createProfileWithError();
        // The clock moves between the two profiles so their creation times differ.
        environment.clock().advance(1);
        profile = profiles.createProfileWithError();
        SMActivityDAO activities;
        running = activities.createActivityTypeWithProfile(profile);
        othersType = activities.createActivityTypeWithProfile(other);
        SMWorkOutDAO workouts;
        workout = workouts.createNewWorkoutWithProfile(profile);
        othersWorkout = workouts.createNewWorkoutWithProfile(other);
        ASSERT_TRUE(profiles.saveUpdates());
        environment.environment().defaults->setString(SMProfileDAO::kSelectedProfileKey,
                                                      profile->uuid());
    }

    std::shared_ptr<SMProfile> profile, other;
    std::shared_ptr<SMActivityType> running, othersType;
    std::shared_ptr<SMWorkout> workout, othersWorkout;
};

TEST_F(SMActivityConfigurationTest, TheRecentChoiceSurvivesARestart) {
    SMActivityConfiguration(running, workout).saveAsRecent();
    environment.reloadDefaults();
    // Reloading the defaults and resetting the context make loadRecent find both records again
    // from storage, so the test compares them by uuid.
    context()->reset();
    auto recent = SMActivityConfiguration::loadRecent();
    ASSERT_NE(recent, nullptr);
    ASSERT_NE(recent->activityTypeInContext(), nullptr);
    EXPECT_EQ(recent->activityTypeInContext()->uuid(), running->uuid());
    ASSERT_NE(recent->workoutInContext(), nullptr);
    EXPECT_EQ(recent->workoutInContext()->uuid(), workout->uuid());

    // A free recording afterwards forgets the workout.
    SMActivityConfiguration(recent->activityTypeInContext(), nullptr).saveAsRecent();
    environment.reloadDefaults();
    EXPECT_FALSE(
        environment.environment().defaults->hasKey(SMActivityConfiguration::kRecentWorkoutKey));
    recent = SMActivityConfiguration::loadRecent();
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(recent->workoutInContext(), nullptr);
}

TEST_F(SMActivityConfigurationTest, GoneRecordsAreNotOffered) {
    enum class Outcome { Nothing, TypeOnly, TypeAndWorkout };
    const struct {
        const char* name;
        bool noKeys;
        bool typeDeleted;
        bool workoutDeleted;
        bool typeOfOtherProfile;
        bool workoutOfOtherProfile;
        Outcome outcome;
    } cases[] = {
        {"nothing remembered", true, false, false, false, false, Outcome::Nothing},
        {"both present", false, false, false, false, false, Outcome::TypeAndWorkout},
        {"soft-deleted type, valid workout", false, true, false, false, false, Outcome::Nothing},
        {"type of another profile", false, false, false, true, false, Outcome::Nothing},
        {"soft-deleted workout", false, false, true, false, false, Outcome::TypeOnly},
        {"workout of another profile", false, false, false, false, true, Outcome::TypeOnly},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both keys are cleared first so one case's saved choice cannot leak into the next,
        // including into the case that saves nothing.
        auto& defaults = *environment.environment().defaults;
        defaults.removeObject(SMActivityConfiguration::kRecentActivityTypeKey);
        defaults.removeObject(SMActivityConfiguration::kRecentWorkoutKey);
        running->setDeleted(c.typeDeleted);
        workout->setDeleted(c.workoutDeleted);
        // The deleted flags are saved before the choice is remembered, so they hold when
        // loadRecent looks the records up.
        ASSERT_TRUE(SMProfileDAO().saveUpdates());
        if (!c.noKeys) {
            SMActivityConfiguration(c.typeOfOtherProfile ? othersType : running,
                                    c.workoutOfOtherProfile ? othersWorkout : workout)
                .saveAsRecent();
        }
        const auto recent = SMActivityConfiguration::loadRecent();
        if (c.outcome == Outcome::Nothing) {
            EXPECT_EQ(recent, nullptr);
            continue;
        }
        ASSERT_NE(recent, nullptr);
        // Whatever is offered is running, because each case that expects something saves running
        // as the type.
        EXPECT_EQ(recent->activityTypeInContext(), running);
        EXPECT_EQ(recent->workoutInContext(),
                  c.outcome == Outcome::TypeAndWorkout ? workout : nullptr);
    }
}

}  // namespace
