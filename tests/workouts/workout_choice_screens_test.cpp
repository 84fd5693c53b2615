/*
 * Drives the running workout-choice screen and the screens it leads to: interval trainings, custom
 * goals and race against. The basic choice starts a recording with no workout. Interval trainings
 * come from the store's existing trainings, in the order they are stored. A distance or time goal
 * creates a new stored workout of type 2 with a custom goal, then opens the recording screen with
 * that workout in context. A goal of nothing brings an alert and stores nothing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "data/custom_goal.h"
#include "data/unit.h"
#include "workout_screens_fixture.h"
#include "workouts/define_distance_goal_vc.h"
#include "workouts/define_time_goal_vc.h"
#include "workouts/race_against_list_vc.h"
#include "workouts/select_custom_goal_vc.h"
#include "workouts/select_interval_training_vc.h"
#include "workouts/select_workout_vc.h"

namespace {

class WorkoutChoiceScreensTest : public workouts_test::WorkoutScreensTest {
  protected:
    // The choice screen is pushed above the fixture's root, so it is at index 1 of the navigation
    // stack.
    WorkoutChoiceScreensTest() { show(SMSelectWorkoutVC::initWithActivityType(running)); }

    SMSelectWorkoutVC& choice() {
        return dynamic_cast<SMSelectWorkoutVC&>(*navigation->viewControllers()[1]);
    }
    // Finds the row by its tag, so tests do not depend on row order; fails the test when no row
    // has that tag.
    void choose(int tag) {
        for (int row = 0; row < choice().numberOfRowsInSection(0); ++row) {
            if (choice().getWidgetWithIndexPath({0, row})->tag() == tag) {
                choice().tapRow({0, row});
                return;
            }
        }
        FAIL() << "no row tagged " << tag;
    }
    // Gives null after reporting a failure when no recording screen is in front, so callers can
    // still compare the result.
    std::shared_ptr<SMWorkout> recordedWorkout() {
        auto* recording = recordingScreen();
        EXPECT_NE(recording, nullptr) << "the recording screen is in front";
        return recording ? recording->activityConfig().workoutInContext() : nullptr;
    }
    std::size_t storedWorkouts() { return SMWorkOutDAO().getWorkoutsListWithError().size(); }
};

TEST_F(WorkoutChoiceScreensTest, EachChoiceLeadsToItsScreenAndBasicRecordsWithoutAWorkout) {
    EXPECT_EQ(choice().title(), running->label());
    std::vector<int> tags;
    for (int row = 0; row < choice().numberOfRowsInSection(0); ++row) {
        const auto item = choice().getWidgetWithIndexPath({0, row});
        tags.push_back(item->tag());
        EXPECT_FALSE(item->subLabel().empty()) << item->mainLabel();
        EXPECT_FALSE(item->icon().empty()) << item->mainLabel();
    }
    EXPECT_EQ(tags, (std::vector<int>{1, 2, 3, 4}));

    choose(SMSelectWorkoutVC::kRowIntervalTraining);
    EXPECT_NE(top<SMSelectIntervalTrainingVC>(), nullptr);
    back();
    choose(SMSelectWorkoutVC::kRowCustomGoal);
    EXPECT_NE(top<SMSelectCustomGoalVC>(), nullptr);
    back();
    choose(SMSelectWorkoutVC::kRowRaceAgainst);
    EXPECT_NE(top<SMRaceAgainstListVC>(), nullptr);
    back();

    // A workout chosen before and then given up does not stay in the configuration.
    choice().activityConfig()->setWorkoutInContext(
        SMWorkOutDAO().getIntervalTrainingWorkoutsWithError().front());
    choose(SMSelectWorkoutVC::kRowBasic);
    EXPECT_EQ(recordedWorkout(), nullptr);
    EXPECT_EQ(recordingScreen()->activityConfig().activityTypeInContext(), running);
}

TEST_F(WorkoutChoiceScreensTest, AnIntervalTrainingIsChosenFromTheProfilesTrainings) {
    const auto trainings = SMWorkOutDAO().getIntervalTrainingWorkoutsWithError();
    // At least two trainings are needed because the second row is tapped.
    ASSERT_GE(trainings.size(), 2u);
    choose(SMSelectWorkoutVC::kRowIntervalTraining);
    std::vector<std::string> expected;
    for (const auto& training : trainings) expected.push_back(training->label().value_or(""));
    EXPECT_EQ(rowLabels(0), expected);
    EXPECT_NE(form().signpost(), nullptr) << "the screen carries help";
    form().tapRow({0, 1});
    EXPECT_EQ(recordedWorkout(), trainings[1]);
}

TEST_F(WorkoutChoiceScreensTest, WithoutIntervalTrainingsOnlyAnUntouchableRowIsShown) {
    // Deletes every stored training and saves, so the screen finds none.
    for (const auto& training : SMWorkOutDAO().getIntervalTrainingWorkoutsWithError())
        training->setDeleted(true);
    SMWorkOutDAO().saveUpdatesWithError();
    choose(SMSelectWorkoutVC::kRowIntervalTraining);
    EXPECT_EQ(rowLabels(0), (std::vector<std::string>{platform::localizedString(
                                SMSelectIntervalTrainingVC::kNoTrainingsKey)}));
    const auto row = form().getWidgetWithIndexPath({0, 0});
    // The message row carries its own tag, and tapping it starts no recording.
    EXPECT_EQ(row->tag(), SMSelectIntervalTrainingVC::kNoTrainingsTag);
    form().tapRow({0, 0});
    EXPECT_EQ(recordingScreen(), nullptr);
}

struct DistanceCase {
    // Each pick is a column and row. kilometres is the value expected to be stored, and labelEnd
    // is the end of the workout label.
    std::vector<std::pair<int, int>> picks;  // column, row
    double kilometres;
    std::string labelEnd;
};

TEST_F(WorkoutChoiceScreensTest, ADistanceGoalIsStoredAsANewWorkoutInKilometres) {
    // Column 2 picks the unit: row 1 gives miles (5 mi is stored as 8.0467212 km) and row 0 gives
    // kilometres. Column 1, row 5 supplies the 0.25.
    const std::vector<DistanceCase> cases = {
        {{{0, 5}, {2, 1}}, 8.0467212, "5.00 mi"},
        {{{0, 2}, {2, 0}}, 2.0, "2.00 km"},
        {{{0, 0}, {1, 5}, {2, 0}}, 0.25, "0.25 km"},
    };
    for (const auto& c : cases) {
        const auto before = storedWorkouts();
        // The previous case left a recording screen on top, so each case starts from a fresh
        // choice screen.
        navigation->popToRootViewControllerAnimated(false);
        show(SMSelectWorkoutVC::initWithActivityType(running));
        choose(SMSelectWorkoutVC::kRowCustomGoal);
        form().tapRow({0, 0});
        ASSERT_NE(top<SMDefineDistanceGoalVC>(), nullptr);
        pick({0, 0}, c.picks);
        const auto workout = recordedWorkout();
        ASSERT_NE(workout, nullptr) << c.labelEnd;
        EXPECT_EQ(workout->type(), 2);
        EXPECT_EQ(
            workout->label(),
            platform::localizedString(SMDefineDistanceGoalVC::kWorkoutKindKey) + " " + c.labelEnd);
        const auto goal = workout->customGoal();
        ASSERT_NE(goal, nullptr);
        EXPECT_EQ(goal->type(), SMCustomGoal::kDistanceGoal);
        EXPECT_NEAR(goal->value().value_or(-1), c.kilometres, 1e-9) << c.labelEnd;
        EXPECT_FALSE(workout->hasChanges()) << "stored";
        EXPECT_EQ(storedWorkouts(), before + 1) << "every goal is a new workout";
        // Stops this recording's timers now, since the fixture's destructor only stops those of
        // the screen on top at the end.
        recordingScreen()->activityRecorder()->killTimers();
    }
}

TEST_F(WorkoutChoiceScreensTest, ATimeGoalIsLabelledWithItsDuration) {
    choose(SMSelectWorkoutVC::kRowCustomGoal);
    form().tapRow({0, 1});
    ASSERT_NE(top<SMDefineTimeGoalVC>(), nullptr);
    // Column 1, row 45 gives 45:00, stored as 2700 s.
    pick({0, 0}, {{1, 45}});
    const auto workout = recordedWorkout();
    ASSERT_NE(workout, nullptr);
    EXPECT_EQ(workout->label(),
              platform::localizedString(SMDefineTimeGoalVC::kWorkoutKindKey) + " 45:00");
    ASSERT_NE(workout->customGoal(), nullptr);
    EXPECT_EQ(workout->customGoal()->type(), SMCustomGoal::kTimeGoal);
    EXPECT_EQ(workout->customGoal()->value(), 2700);
}

TEST_F(WorkoutChoiceScreensTest, AGoalOfNothingIsRefusedAndNothingIsStored) {
    const auto before = storedWorkouts();
    choose(SMSelectWorkoutVC::kRowCustomGoal);
    for (int row : {0, 1}) {
        form().tapRow({0, row});
        // Closing the picker without choosing leaves a goal of zero, which brings an alert and
        // stores nothing.
        pick({0, 0}, {});
        EXPECT_FALSE(frontAlertTitle().empty()) << "row " << row;
        dismissAlert();
        EXPECT_EQ(recordingScreen(), nullptr);
        EXPECT_EQ(storedWorkouts(), before);
        // Returns to the goal-type screen so the next row can be tried.
        back();
    }
}

}  // namespace
