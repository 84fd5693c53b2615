/*
 * Checks how the three statistics on the timer's main panel are chosen, stored and stepped for
 * each activity type. Each choice lives in the defaults under a key made of the type's label
 * followed by mainPanelStats, so tests reload the defaults after a write to show the entry reached
 * storage. setUpMissingChoices writes the edition's default only for types that have no entry yet.
 * stepForward and stepBackward move one place along the cycle from statRefCycle and store all
 * three places together. That cycle depends on the pedometer-edition flag, which the fixture sets
 * through the test environment's defaults.
 */
#include "dashboard/timer_panel_stats_choice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "dashboard/stats_strings_builder.h"
#include "data/activity_type.h"
#include "data/sm_defaults.h"
#include "platform/environment.h"
#include "platform/test_environment.h"

namespace {

using Builder = SMStatsStringsBuilder;
using Choice = SMTimerPanelStatsChoice::Choice;
using Place = SMTimerPanelStatsChoice::Place;

// Every test builds its own fixture, with its own test environment and two types labelled Running
// and Cycling; those labels name their stored entries.
class TimerPanelStatsChoiceTest : public ::testing::Test {
  protected:
    std::shared_ptr<SMActivityType> typeLabelled(const std::string& label) {
        auto type = std::make_shared<SMActivityType>();
        type->setLabel(label);
        return type;
    }

    // Switches statRefCycle and the default choice between the two editions; tests that never call
    // it get distance in the default, as the first test shows.
    void usePedometerEdition(bool on) {
        environment.environment().defaults->setBool(SMDefaults::kIsPedoVersionKey, on);
    }

    platform::TestEnvironment environment;
    std::shared_ptr<SMActivityType> running = typeLabelled("Running");
    std::shared_ptr<SMActivityType> cycling = typeLabelled("Cycling");
};

TEST_F(TimerPanelStatsChoiceTest, ATypeNeverEditedShowsElapsedTimeDistanceAndCalories) {
    const Choice expected{Builder::kStatTotalElapsedTime, Builder::kStatDistance,
                          Builder::kStatCaloriesBurned};
    // Reading works before anything is stored by falling back to the default choice.
    EXPECT_EQ(SMTimerPanelStatsChoice::choiceForActivityType(*running), expected)
        << "before any entry exists";
    SMTimerPanelStatsChoice::setUpMissingChoices({running});
    // Reloading reads the defaults back from storage, so hasKey shows the entry was flushed and
    // not just held in memory.
    environment.reloadDefaults();
    EXPECT_TRUE(environment.environment().defaults->hasKey("RunningmainPanelStats"))
        << "written and flushed";
    EXPECT_EQ(SMTimerPanelStatsChoice::choiceForActivityType(*running), expected);
}

TEST_F(TimerPanelStatsChoiceTest, PedometerEditionShowsStepsInsteadOfDistance) {
    usePedometerEdition(true);
    SMTimerPanelStatsChoice::setUpMissingChoices({running});
    EXPECT_EQ(SMTimerPanelStatsChoice::choiceForActivityType(*running),
              (Choice{Builder::kStatTotalElapsedTime, Builder::kStatSteps,
                      Builder::kStatCaloriesBurned}));
}

TEST_F(TimerPanelStatsChoiceTest, SettingUpKeepsChoicesAlreadyMadePerType) {
    // Stepping first creates Running's entry, moving primary from elapsed time to distance, so
    // setting up must leave that entry alone and fill in only Cycling.
    SMTimerPanelStatsChoice::stepForward(*running, SMTimerPanelStatsChoice::kPrimary);
    SMTimerPanelStatsChoice::setUpMissingChoices({running, cycling});
    environment.reloadDefaults();
    EXPECT_EQ(SMTimerPanelStatsChoice::choiceForActivityType(*running).primaryStat,
              Builder::kStatDistance);
    EXPECT_EQ(SMTimerPanelStatsChoice::choiceForActivityType(*cycling),
              SMTimerPanelStatsChoice::defaultChoice());
}

TEST_F(TimerPanelStatsChoiceTest, EveryStepStoresAllThreePlacesAndFlushes) {
    // Each row follows the GPS cycle {0, 1, 2, 9, …, 4} from the default: primary goes 0 to 1 to
    // 2, left goes 1 back to 0 and then wraps to 4, the cycle's last entry, and right goes 2
    // forward to 9.
    const struct {
        bool forward;
        Place place;
        Choice after;
    } steps[] = {
        {true, SMTimerPanelStatsChoice::kPrimary, {1, 1, 2}},
        {true, SMTimerPanelStatsChoice::kPrimary, {2, 1, 2}},
        {false, SMTimerPanelStatsChoice::kLeft, {2, 0, 2}},
        {false, SMTimerPanelStatsChoice::kLeft, {2, 4, 2}},
        {true, SMTimerPanelStatsChoice::kRight, {2, 4, 9}},
    };
    for (const auto& step : steps) {
        const auto choice = step.forward
                                ? SMTimerPanelStatsChoice::stepForward(*running, step.place)
                                : SMTimerPanelStatsChoice::stepBackward(*running, step.place);
        EXPECT_EQ(choice, step.after);
        // Reload before reading, so every step is checked in storage with all three places written
        // even though only one changed.
        environment.reloadDefaults();
        const auto stored =
            environment.environment().defaults->dictionaryForKey("RunningmainPanelStats");
        ASSERT_TRUE(stored);
        EXPECT_EQ((*stored)[SMTimerPanelStatsChoice::kPrimaryStatEntry], step.after.primaryStat);
        EXPECT_EQ((*stored)[SMTimerPanelStatsChoice::kLeftStatEntry], step.after.leftStat);
        EXPECT_EQ((*stored)[SMTimerPanelStatsChoice::kRightStatEntry], step.after.rightStat);
    }
    EXPECT_EQ(SMTimerPanelStatsChoice::choiceForActivityType(*cycling),
              SMTimerPanelStatsChoice::defaultChoice())
        << "other types keep their own choice";
}

// The pedometer cycle holds the same entries as the GPS one except that 9 is absent and 26 sits
// second.
TEST_F(TimerPanelStatsChoiceTest, CyclesOfBothEditionsVisitEveryStatisticOnce) {
    const struct {
        bool pedometer;
        std::vector<int> cycle;
    } cases[] = {
        {false, {0, 1, 2, 9, 6, 8, 7, 3, 5, 4}},
        {true, {0, 26, 1, 2, 6, 8, 7, 3, 5, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pedometer ? "pedometer" : "GPS");
        usePedometerEdition(c.pedometer);
        EXPECT_EQ(SMTimerPanelStatsChoice::statRefCycle(), c.cycle);
        std::vector<int> forward{c.cycle.front()};
        // Stops once the walk holds the cycle size plus one entries, so the last entry shows
        // whether stepping wraps back to the front.
        while (forward.size() <= c.cycle.size()) {
            forward.push_back(SMTimerPanelStatsChoice::nextStatRef(forward.back()));
        }
        EXPECT_EQ(std::vector<int>(forward.begin(), forward.end() - 1), c.cycle);
        EXPECT_EQ(forward.back(), c.cycle.front()) << "wraps around";
        std::vector<int> backward{c.cycle.front()};
        while (backward.size() <= c.cycle.size()) {
            backward.push_back(SMTimerPanelStatsChoice::previousStatRef(backward.back()));
        }
        // Walking backward from the front gives front, last, …, second, front; reversing
        // everything between the two fronts (indices 1 to 9 of eleven for a ten-entry cycle)
        // restores the cycle's own order.
        std::reverse(backward.begin() + 1, backward.end() - 1);
        EXPECT_EQ(std::vector<int>(backward.begin(), backward.end() - 1), c.cycle);
    }
}

// Entries inside the cycle step to their neighbours. Steps, last-minute pace and -3 lie outside it
// and go to the first entry forward and to the last entry backward, just as the ends do when they
// wrap.
TEST_F(TimerPanelStatsChoiceTest, StepsFromTheEndsAndFromStatisticsOutsideTheCycle) {
    const struct {
        int from;
        int next;
        int previous;
    } cases[] = {
        {Builder::kStatTotalElapsedTime, Builder::kStatDistance, Builder::kStatMaxSpeed},
        {Builder::kStatMaxSpeed, Builder::kStatTotalElapsedTime, Builder::kStatAverageSpeed},
        {Builder::kStatCurrentSpeed, Builder::kStatAverageSpeed, Builder::kStatMaxPace},
        {Builder::kStatSteps, Builder::kStatTotalElapsedTime, Builder::kStatMaxSpeed},
        {Builder::kStatLastMinuteAvgPace, Builder::kStatTotalElapsedTime, Builder::kStatMaxSpeed},
        {-3, Builder::kStatTotalElapsedTime, Builder::kStatMaxSpeed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(SMTimerPanelStatsChoice::nextStatRef(c.from), c.next);
        EXPECT_EQ(SMTimerPanelStatsChoice::previousStatRef(c.from), c.previous);
    }
}

TEST_F(TimerPanelStatsChoiceTest, DamagedEntriesReadAsTheDefaultOfTheirPlace) {
    // A string where a number belongs and a missing left entry each fall back to that place's
    // default, while the valid right entry is kept.
    environment.environment().defaults->setDictionary(
        "RunningmainPanelStats",
        {{SMTimerPanelStatsChoice::kPrimaryStatEntry, "six"},
         {SMTimerPanelStatsChoice::kRightStatEntry, Builder::kStatCurrentPace}});
    EXPECT_EQ(SMTimerPanelStatsChoice::choiceForActivityType(*running),
              (Choice{Builder::kStatTotalElapsedTime, Builder::kStatDistance,
                      Builder::kStatCurrentPace}));
}

}  // namespace
