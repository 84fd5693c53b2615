/*
 * Tests SMWorkOutDAO on a fresh store. The fixture saves a profile, and intervalWorkout advances
 * the test clock by one second before each workout, so creation times differ and lists follow
 * creation order. The tests cover which workouts each list returns, pace intervals sorted by
 * rowOrder before and after saving, and the defaults of a new interval training. They also cover
 * re-saving moving a training to the end, race-against edits and track deletion, temporary
 * intervals, and clearContext dropping unsaved edits.
 */
#include <gtest/gtest.h>

#include "data/activity_dao.h"
#include "data/profile_dao.h"
#include "data/work_out_dao.h"
#include "store_test_support.h"

namespace {

using data_test::StoreTest;

class WorkOutDAOTest : public StoreTest {
protected:
    void SetUp() override {
        // createNewWorkoutWithType picks this saved profile up as the parent, as
        // NewIntervalTrainingWithDefaults expects.
        profile = SMProfileDAO().createProfileWithError();
        ASSERT_TRUE(dao.saveUpdatesWithError());
    }
    std::shared_ptr<SMWorkout> intervalWorkout(const std::string& label) {
        environment.clock().advance(1);
        auto workout = dao.createNewWorkoutWithProfile(profile);
        auto training = dao.createIntervalObjectWithWorkout(workout, true);
        // Judging by SavingAnEditedTrainingMovesItToTheEnd, the first number is the repeat
        // frequency and the last is the warm-up time.
        dao.saveWorkOutObject(workout, training, label, 3, 2, 5);
        return workout;
    }
    static std::vector<std::string> labelsOf(const std::vector<std::shared_ptr<SMWorkout>>& workouts) {
        std::vector<std::string> labels;
        // A missing label shows as "?".
        for (const auto& workout : workouts) labels.push_back(workout->label().value_or("?"));
        return labels;
    }

    SMWorkOutDAO dao;
    std::shared_ptr<SMProfile> profile;
};

TEST_F(WorkOutDAOTest, IntervalTrainingListLeavesOutDeletedOnesAndOtherTypes) {
    intervalWorkout("first");
    auto hidden = intervalWorkout("hidden");
    hidden->setDeleted(true);
    intervalWorkout("last");
    // Types 1 and 2 show up in the general list but not in the interval list. The workout of the
    // second profile shows up in neither.
    auto race = dao.createNewWorkoutWithType(1);
    dao.createNewRaceAgainstWithParentWorkout(race, "race", nullptr, 10);
    auto goal = dao.createNewWorkoutWithType(2);
    goal->setLabel("goal");
    auto foreign = dao.createNewWorkoutWithProfile(SMProfileDAO().createProfileWithError());
    foreign->setLabel("foreign");
    ASSERT_TRUE(dao.saveUpdatesWithError());

    EXPECT_EQ(labelsOf(dao.getIntervalTrainingWorkoutsWithError()), (std::vector<std::string>{"first", "last"}));
    EXPECT_EQ(labelsOf(dao.getWorkoutsListWithError()), (std::vector<std::string>{"first", "last", "race", "goal"}));
    // otherRace has no profile and is never saved, yet the race list counts it, so that list spans
    // all profiles and unsaved objects.
    auto otherRace = dao.createNewWorkoutWithProfile(nullptr);
    otherRace->setType(1);
    dao.createNewRaceAgainstWithParentWorkout(otherRace, "race of nobody", nullptr, 0);
    EXPECT_EQ(dao.getRaceAgainstWorkoutsWithError().size(), 2u) << "of every profile";
}

TEST_F(WorkOutDAOTest, PaceIntervalsComeInRowOrder) {
    auto workout = dao.createNewWorkoutWithProfile(profile);
    auto training = dao.createIntervalObjectWithWorkout(workout, false);
    EXPECT_TRUE(training->paceIntervals().empty());
    // Rows are added out of order, 2, 0, 3, 1; the last argument sets rowOrder.
    for (std::int64_t row : {2, 0, 3, 1}) dao.createPaceIntervalObjectWithIntervalTraining(training, 2, 60.0 * row, 1, row);
    // The list is sorted by row order, so index 2 is row 2. Deleting it leaves rows 0, 1, 3, both
    // before and after saving.
    dao.getPaceIntervalsForInterval(training).at(2)->setDeleted(true);  // row 2
    for (bool saved : {false, true}) {
        if (saved) {
            ASSERT_TRUE(dao.saveUpdatesWithError());
        }
        std::vector<std::int64_t> rows;
        for (const auto& interval : dao.getPaceIntervalsForInterval(training)) rows.push_back(interval->rowOrder());
        EXPECT_EQ(rows, (std::vector<std::int64_t>{0, 1, 3}));
    }
}

TEST_F(WorkOutDAOTest, NewIntervalTrainingWithDefaults) {
    auto workout = dao.createNewWorkoutWithType(0);
    EXPECT_EQ(workout->label(), "");
    // The new training has warm-up and cool-down of 2 and two intervals of pace 1 and 3. Both
    // intervals have type 1, amount 0.5 and row order 0.
    EXPECT_EQ(workout->parentProfile(), profile);
    auto training = dao.createIntervalObjectWithWorkout(workout, true);
    EXPECT_EQ(workout->intervalTraining(), training);
    EXPECT_EQ(training->warmuptime(), 2);
    EXPECT_EQ(training->cooldownTime(), 2);
    auto intervals = training->paceIntervals();
    ASSERT_EQ(intervals.size(), 2u);
    EXPECT_EQ(intervals[0]->pace(), 1);
    EXPECT_EQ(intervals[1]->pace(), 3);
    for (const auto& interval : intervals) {
        EXPECT_EQ(interval->type(), 1);
        EXPECT_EQ(interval->amount(), 0.5);
        EXPECT_EQ(interval->rowOrder(), 0);
    }
}

TEST_F(WorkOutDAOTest, SavingAnEditedTrainingMovesItToTheEnd) {
    auto edited = intervalWorkout("edited");
    intervalWorkout("other");
    // After 60 more seconds, saving again resets both creation times to now, which moves the
    // workout behind "other" in the list.
    environment.clock().advance(60);
    auto training = edited->intervalTraining();
    ASSERT_TRUE(dao.saveWorkOutObject(edited, training, "edited again", 6, 0, 10));
    EXPECT_EQ(labelsOf(dao.getIntervalTrainingWorkoutsWithError()), (std::vector<std::string>{"other", "edited again"}));
    EXPECT_EQ(edited->createdTime(), environment.clock().now());
    EXPECT_EQ(training->createdTime(), environment.clock().now());
    EXPECT_EQ(training->repeatFreq(), 6);
    EXPECT_EQ(training->warmuptime(), 10);
}

TEST_F(WorkOutDAOTest, RaceAgainstAndLabelChanges) {
    auto track = SMActivityDAO().addActivityWithStartTime(platform::Date(5), nullptr);
    auto workout = dao.createNewWorkoutWithType(1);
    auto race = dao.createNewRaceAgainstWithParentWorkout(workout, "Beat Tuesday", track, 30);
    // The race row is already in the file before any explicit save.
    EXPECT_EQ(storedRowCount("SMRaceAgainst"), 1);
    EXPECT_EQ(workout->raceAgainst(), race);
    EXPECT_EQ(track->raceAgainstTrack(), race);
    environment.clock().advance(5);
    ASSERT_TRUE(dao.changeGoal(45, race));
    ASSERT_TRUE(dao.changeLabel("Beat Wednesday", workout));
    // Resetting the context makes the re-read come from the file, which shows that changeGoal and
    // changeLabel saved their changes.
    context()->reset();
    auto reread = dao.getRaceAgainstWorkoutsWithError().at(0);
    EXPECT_EQ(reread->label(), "Beat Wednesday");
    EXPECT_EQ(reread->raceAgainst()->goalAheadSeconds(), 45);
    // The time here includes the 5-second advance made before the edits.
    EXPECT_EQ(reread->raceAgainst()->lastUpdatedTime(), environment.clock().now());
    EXPECT_EQ(reread->raceAgainst()->track()->uuid(), track->uuid());

    // Deleting the track leaves the race without one rather than pointing at nothing.
    SMActivityDAO().deleteActivity(reread->raceAgainst()->track());
    EXPECT_EQ(reread->raceAgainst()->track(), nullptr);
}

TEST_F(WorkOutDAOTest, TemporaryPaceIntervalIsNeverStored) {
    auto temporary = dao.createTempPaceInterval();
    temporary->setType(2);
    temporary->setAmount(300);
    EXPECT_EQ(temporary->parentIntervalTraining(), nullptr);
    EXPECT_EQ(temporary->pace(), std::nullopt);
    intervalWorkout("saved meanwhile");
    dao.deleteTempPaceInterval(temporary);
    // Saving a workout while the temporary interval exists still stores only the two default
    // intervals of the training.
    EXPECT_EQ(storedRowCount("SMPaceInterval"), 2) << "only the training's two intervals";
}

TEST_F(WorkOutDAOTest, ClearContextDropsUnsavedEditsButKeepsRecordsUsable) {
    auto workout = intervalWorkout("saved");
    workout->setLabel("unsaved edit");
    auto unsaved = dao.createNewWorkoutWithProfile(profile);
    dao.getPaceIntervalsForInterval(workout->intervalTraining()).at(0)->setDeleted(true);
    // The saved label comes back, the unsaved workout loses its context, and the interval marked
    // deleted counts again, leaving no pending changes.
    dao.clearContext();
    EXPECT_EQ(workout->label(), "saved");
    EXPECT_EQ(unsaved->managedObjectContext(), nullptr);
    EXPECT_EQ(labelsOf(dao.getWorkoutsListWithError()), (std::vector<std::string>{"saved"}));
    EXPECT_EQ(dao.getPaceIntervalsForInterval(workout->intervalTraining()).size(), 2u);
    EXPECT_FALSE(context()->hasChanges());
}

}  // namespace
