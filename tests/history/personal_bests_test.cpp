/*
 * Tests how personal bests are chosen from splits. The time to each whole unit is the sum of an
 * activity's first splits in the current unit. The best for each unit is the lowest such sum
 * across a type's activities, or for a race-against only the track's own sum. bests turns a result
 * list into label: seconds strings and also checks that entry i covers distance i + 1, so a result
 * list can never skip a unit.
 */
#include <gtest/gtest.h>

#include <functional>

#include "data/work_out_dao.h"
#include "history/personal_bests.h"
#include "history_fixture.h"

namespace {

using history_test::HistoryTest;

class PersonalBestsTest : public HistoryTest {
  protected:
    std::shared_ptr<SMActivity> addRun(double startOffset) {
        // Every run is 5 km long, and startOffset only spaces the start times apart.
        return addActivity(running, platform::Date(1'750'000'000.0 + startOffset), {.km = 5});
    }
    // "activity label: seconds" for each whole unit.
    std::vector<std::string> bests(const std::vector<SMPersonalBestResult>& list) {
        std::vector<std::string> shown;
        for (std::size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i].distance, static_cast<float>(i + 1));
            shown.push_back(list[i].activity->label().value_or("") + ": " +
                            std::to_string(static_cast<long>(list[i].duration)));
        }
        return shown;
    }
    std::vector<std::string> runningBests() {
        return bests(
            SMPersonalBests().getTopDistanceTimesForCurrentProfileAndActivityType(running));
    }

    std::shared_ptr<SMActivityType> running = addType("Running");
};

TEST_F(PersonalBestsTest, TimeToEachWholeUnitIsTheSumOfTheFirstSplits) {
    auto run = addRun(0);
    run->setLabel("A");
    addSplits(run, 1, {300, 320, 310});
    addSplits(run, 0, {500, 520});
    // The km splits 300, 320 and 310 give running totals of 300, 620 and 930. The mile splits are
    // ignored while the unit is km.
    EXPECT_EQ(runningBests(), (std::vector<std::string>{"A: 300", "A: 620", "A: 930"}));

    // Another activity faster over 1 km but slower over 2 km.
    auto other = addRun(3600);
    other->setLabel("B");
    addSplits(other, 1, {290, 340});
    // B's 290 beats A's 300 for 1 km. But B's 290 + 340 = 630 loses to A's 620, and only A reaches
    // 3 km.
    EXPECT_EQ(runningBests(), (std::vector<std::string>{"B: 290", "A: 620", "A: 930"}));

    setDistanceUnit(0);
    // In miles the totals are 500 and 500 + 520 = 1020.
    EXPECT_EQ(runningBests(), (std::vector<std::string>{"A: 500", "A: 1020"}));
}

TEST_F(PersonalBestsTest, SplitsThatDoNotQualify) {
    struct Case {
        std::string name;
        std::function<void(const std::shared_ptr<SMActivity>&)> damage;
        std::vector<std::string> expected;
    };
    // A duplicate or deleted split 2 stops the totals after 1 km. A missing split 1 or a deleted
    // activity leaves no results at all.
    const std::vector<Case> cases = {
        {"a duplicate split 2", [this](const auto& run) { addSplit(run, 1, 2, 100); }, {"R: 300"}},
        {"a soft-deleted split 2",
         [](const auto& run) {
             SMActivityDAO dao;
             for (const auto& split : dao.getOrderedSMSplitsWithActivity(run, true))
                 if (split->distance() == 2) split->setDeleted(true);
             dao.saveUpdates();
         },
         {"R: 300"}},
        {"no split 1",
         [](const auto& run) {
             SMActivityDAO dao;
             for (const auto& split : dao.getOrderedSMSplitsWithActivity(run, true))
                 if (split->distance() == 1) split->setDistance(9);
             dao.saveUpdates();
         },
         {}},
        {"a soft-deleted activity",
         [](const auto& run) {
             run->setDeleted(true);
             SMActivityDAO().saveUpdates();
         },
         {}},
    };
    for (const auto& c : cases) {
        // A new type for each case keeps the runs of earlier cases out of the results.
        running = addType("Running " + c.name);
        auto run = addRun(0);
        run->setLabel("R");
        addSplits(run, 1, {300, 320, 310});
        c.damage(run);
        EXPECT_EQ(runningBests(), c.expected) << c.name;
    }
}

TEST_F(PersonalBestsTest, EqualTimesGoToTheActivityCreatedLast) {
    auto older = addRun(0);
    older->setLabel("older");
    addSplits(older, 1, {300});
    auto newer = addRun(86400);
    newer->setLabel("newer");
    addSplits(newer, 1, {300});
    // Both runs reach 1 km in 300 s, and the tie goes to the one added later.
    auto best = SMPersonalBests().loadBestTimeActivityType(running, nullptr, 1);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->activity, newer);
    // No activity has a 2 km split here, so nothing is found.
    EXPECT_FALSE(SMPersonalBests().loadBestTimeActivityType(running, nullptr, 2));
    EXPECT_FALSE(SMPersonalBests().loadBestTimeActivityType(nullptr, nullptr, 1)) << "no type";
}

TEST_F(PersonalBestsTest, TypesWithoutTimesAndRaceAgainstTracks) {
    auto cycling = addType("Cycling");
    addActivity(cycling, platform::Date(1'750'000'000.0), {.km = 20});
    EXPECT_TRUE(
        SMPersonalBests().getTopDistanceTimesForCurrentProfileAndActivityType(cycling).empty());

    auto track = addRun(0);
    track->setLabel("track");
    addSplits(track, 1, {400, 410});
    auto faster = addRun(600);
    faster->setLabel("faster");
    addSplits(faster, 1, {200, 210});
    SMWorkOutDAO workouts;
    auto workout = workouts.createNewWorkoutWithType(1);
    auto race = workouts.createNewRaceAgainstWithParentWorkout(workout, "Beat it", track, 0);
    ASSERT_TRUE(race);
    // Only the track counts for the race-against, whatever else is faster.
    EXPECT_EQ(bests(SMPersonalBests().getTopDistanceTimesForCurrentProfileAndRaceAgainst(race)),
              (std::vector<std::string>{"track: 400", "track: 810"}));
    // The track's totals are 400 and 400 + 410 = 810. The type's overall bests are 200 and 200 +
    // 210 = 410.
    EXPECT_EQ(runningBests(), (std::vector<std::string>{"faster: 200", "faster: 410"}));
}

}  // namespace
