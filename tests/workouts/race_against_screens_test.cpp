/*
 * Drives the race-against screens for running through the shared workout-screen fixture: the race
 * list, the creation form, the track chooser, the details screen and the results list. Helpers
 * store activities, races and results directly through the data objects, and each one advances the
 * test clock so later items get later times. Screens that were already built read new data only
 * after viewWillAppear or after being opened again. Checks compare localized keys, row labels and
 * section tags, and a last plain test covers race_results::bestDurationText.
 */
#include <gtest/gtest.h>

#include "dashboard/activity_summary_line.h"
#include "data/race_against.h"
#include "data/unit.h"
#include "history/activity_details_view.h"
#include "workout_screens_fixture.h"
#include "workouts/add_edit_race_against.h"
#include "workouts/race_against_detail_vc.h"
#include "workouts/race_against_list_vc.h"
#include "workouts/race_against_select_activity.h"
#include "workouts/race_results.h"
#include "workouts/results_list_vc.h"

namespace {

using Creation = SMAddEditRaceAgainst;
using Details = SMRaceAgainstDetailVC;

// Distance-unit codes written into result splits; the kilometre code matches the "1" that the
// details test sets as the distance-unit preference.
constexpr int kKilometre = 1;
constexpr int kMile = 0;

class RaceAgainstScreensTest : public workouts_test::WorkoutScreensTest {
  protected:
    // The list is pushed above the fixture's root screen, so it sits at index 1 of the navigation
    // stack, where list() looks for it.
    RaceAgainstScreensTest() {
        config = std::make_shared<SMActivityConfiguration>(running, nullptr);
        show(std::make_shared<SMRaceAgainstListVC>(config));
    }

    SMRaceAgainstListVC& list() {
        return dynamic_cast<SMRaceAgainstListVC&>(*navigation->viewControllers()[1]);
    }

    // Each activity starts an hour after the previous one, so the order in which activities are
    // stored is also their time order.
    std::shared_ptr<SMActivity> activity(const std::string& label, double seconds) {
        environment.clock().advance(3600);
        return dao.createManualActivityWithLabel(label, running, seconds, environment.clock().now(),
                                                 5.0);
    }

    // A race stored as the creation screen stores it.
    std::shared_ptr<SMWorkout> race(const std::string& label,
                                    const std::shared_ptr<SMActivity>& track,
                                    std::int64_t goal = 0) {
        // Moves the clock on so the race gets a time of its own, after its track.
        environment.clock().advance(60);
        SMWorkOutDAO workouts;
        // Type 1 is the type that the first test expects the creation screen to store for a race.
        auto workout = workouts.createNewWorkoutWithType(1);
        workouts.createNewRaceAgainstWithParentWorkout(workout, label, track, goal);
        return workout;
    }

    // A result recorded with `workout`: its duration and its splits (unit, distance, seconds).
    std::shared_ptr<SMActivity> result(const std::shared_ptr<SMWorkout>& workout, double seconds,
                                       std::vector<std::tuple<int, int, int>> splits = {}) {
        // Built on activity(), so results are also an hour apart and the first one stored is the
        // earliest.
        auto recorded = activity("Result", seconds);
        recorded->setWorkout(workout);
        for (const auto& [unit, distance, duration] : splits) {
            // Each tuple becomes one split of the result; with no tuples the result has a duration
            // but no splits.
            auto split = dao.createSMSplitWithActivity(recorded, nullptr);
            split->setDistanceUnit(unit);
            split->setDistance(distance);
            split->setDuration(duration);
        }
        // One save after all splits, so every split is stored together with its result.
        dao.saveUpdates();
        return recorded;
    }

    std::vector<std::shared_ptr<SMWorkout>> storedRaces() {
        return SMWorkOutDAO().getRaceAgainstWorkoutsWithError();
    }

    // Uses EXPECT rather than ASSERT because ASSERT_* can only be used in functions that return
    // void.
    Creation& creation() {
        auto* screen = top<Creation>();
        EXPECT_NE(screen, nullptr) << "the creation screen is in front";
        return *screen;
    }

    // Editing mode adds the add row as the last row, and committing an insert on that row pushes
    // the creation screen.
    void openCreation() {
        // Pressed only when not editing, because the right button toggles the mode and a second
        // press would leave editing.
        if (!list().isEditing()) pressRight();
        list().commitInsert({0, list().numberOfRowsInSection(0) - 1});
        ASSERT_NE(top<Creation>(), nullptr);
    }

    // Sends the text as an event to the name cell, as typing would, instead of setting the name on
    // the model.
    void typeName(const std::string& name) {
        std::string error;
        ASSERT_TRUE(creation().cellForRow({0, 0})->handleEvent("text", {{"text", name}}, error))
            << error;
    }

    // Opens the details of the race in `row` of the list (in editing mode).
    Details& openDetails(int row) {
        // In editing mode a tap opens the details; outside editing the same tap starts a
        // recording, as the third test shows.
        if (!list().isEditing()) pressRight();
        list().tapRow({0, row});
        auto* screen = top<Details>();
        EXPECT_NE(screen, nullptr);
        return *screen;
    }

    // The labels and values of a details section, "label=value".
    std::vector<std::string> sectionTexts(int tag) {
        auto& details = *top<Details>();
        std::vector<std::string> texts;
        auto section = details.sectionWithTag(tag);
        // A section the screen left out gives an empty list, so tests can compare against {}.
        if (!section) return texts;
        for (const auto& row : section->widgetArray())
            texts.push_back(row->mainLabel() + (row->value().empty() ? "" : "=" + row->value()));
        return texts;
    }

    // The list shows each race as "<type label> : <race name>", so expected rows are built from
    // this.
    std::string typeLabel() { return running->label().value_or(""); }

    std::shared_ptr<SMActivityConfiguration> config;
};

TEST_F(RaceAgainstScreensTest, SavingChecksTrackThenNameThenGoal) {
    auto track = activity("Sunday run", 1800);
    // One creation attempt; alertKey names the expected message, or is null when the race should
    // be stored.
    struct Case {
        bool withTrack;
        std::string name;
        int goalMinutes, goalSeconds;
        const char* alertKey;  // none when stored
    };
    // Each case passes the checks that the case before it failed. A missing track is reported even
    // when the name is empty. A blank name is reported before the goal. A goal of 30:01 is 1801 s,
    // longer than the 1800 s track, so it is refused. 30:00 equals the track and is accepted, with
    // the name trimmed to "Beat it".
    const std::vector<Case> cases = {
        {false, "", 0, 0, Creation::kNoTrackMessageKey},
        {false, "Beat it", 0, 0, Creation::kNoTrackMessageKey},
        {true, " \t ", 0, 0, Creation::kNoNameMessageKey},
        {true, "Beat it", 30, 1, Creation::kGoalMessageKey},
        {true, "  Beat it ", 30, 0, nullptr},
    };
    for (const auto& c : cases) {
        openCreation();
        typeName(c.name);
        if (c.withTrack) creation().setActivityTrack(track);
        // In the goal picker at (1,1), column 1 holds the minutes and column 2 the seconds.
        pick({1, 1}, {{1, c.goalMinutes}, {2, c.goalSeconds}});
        pressRight();
        if (c.alertKey) {
            EXPECT_EQ(frontAlertTitle(), platform::localizedString(Creation::kAlertTitleKey));
            EXPECT_EQ(frontAlertMessage(), platform::localizedString(c.alertKey)) << c.name;
            dismissAlert();
            EXPECT_NE(top<Creation>(), nullptr) << "the screen stays open";
            EXPECT_TRUE(storedRaces().empty());
            // Cancels the screen so the next case starts from the list with a fresh form.
            pressLeft();
        } else {
            EXPECT_EQ(frontAlertTitle(), "");
            ASSERT_NE(top<SMRaceAgainstListVC>(), nullptr) << "saving closes the screen";
        }
        ASSERT_NE(top<SMRaceAgainstListVC>(), nullptr);
    }
    // Only the last case stores a race, so exactly one race is expected.
    const auto races = storedRaces();
    ASSERT_EQ(races.size(), 1u);
    EXPECT_EQ(races[0]->type(), 1);
    EXPECT_EQ(races[0]->label(), "Beat it");
    EXPECT_EQ(races[0]->raceAgainst()->track(), track);
    EXPECT_EQ(races[0]->raceAgainst()->goalAheadSeconds(), 1800) << "a goal equal to the track";
    EXPECT_EQ(rowLabels(0), (std::vector<std::string>{
                                typeLabel() + " : Beat it",
                                platform::localizedString(SMRaceAgainstListVC::kAddRowKey)}));
}

TEST_F(RaceAgainstScreensTest, TheTrackChooserOffersOnlyActivitiesNotRacedAgainstYet) {
    // Three candidate tracks: one already raced against, one deleted and one free; only the free
    // one may be offered.
    auto raced = activity("Raced", 1200);
    auto gone = activity("Gone", 1300);
    gone->setDeleted(true);
    auto free = activity("Free", 1400);
    race("Old race", raced);
    openCreation();
    // Row (1,0) of the creation form is the track row, and tapping it opens the chooser.
    creation().tapRow({1, 0});
    ASSERT_NE(top<SMRaceAgainstSelectActivity>(), nullptr);
    EXPECT_EQ(rowLabels(0), (std::vector<std::string>{"Free"}));
    const auto row = form().getWidgetWithIndexPath({0, 0});
    EXPECT_EQ(row->subLabel(), activitySummaryLine(*free));

    // Choosing pops the chooser, and the track row now shows the chosen activity's label.
    form().tapRow({0, 0});
    ASSERT_NE(top<Creation>(), nullptr) << "choosing returns";
    EXPECT_EQ(creation().activityTrack(), free);
    EXPECT_EQ(form().getWidgetWithIndexPath({1, 0})->mainLabel(), "Free");

    // "Free" was only chosen, never stored as a race; deleting it leaves nothing to offer.
    free->setDeleted(true);
    dao.saveUpdates();
    creation().tapRow({1, 0});
    // With no candidates the chooser shows one message row, which cannot be tapped.
    EXPECT_EQ(rowLabels(0), (std::vector<std::string>{platform::localizedString(
                                SMRaceAgainstSelectActivity::kNoActivitiesKey)}));
    EXPECT_FALSE(form().getWidgetWithIndexPath({0, 0})->isTouchEnabled());
}

TEST_F(RaceAgainstScreensTest, ARaceStartsTheRecordingOutsideEditingAndOpensDetailsInside) {
    auto first = race("First", activity("Track", 1500));
    race("Second", activity("Other track", 1600));
    // Both races were stored after the list was built, so the list has to reload to show them.
    list().viewWillAppear();
    EXPECT_EQ(rowLabels(0),
              (std::vector<std::string>{typeLabel() + " : First", typeLabel() + " : Second"}));

    openDetails(0);
    EXPECT_EQ(top<Details>()->nameRow()->value(), "First");
    back();

    // openDetails left the list in editing mode; this press leaves it, so the next tap starts a
    // recording.
    pressRight();
    list().tapRow({0, 0});
    auto* recording = recordingScreen();
    ASSERT_NE(recording, nullptr);
    EXPECT_EQ(recording->activityConfig().workoutInContext(), first);
    EXPECT_EQ(recording->activityConfig().activityTypeInContext(), running);
}

TEST_F(RaceAgainstScreensTest, DeletingARaceFlagsItAndFreesItsTrack) {
    auto track = activity("Track", 1500);
    auto workout = race("Race", track);
    list().viewWillAppear();
    pressRight();
    // Moves the clock on so that the deletion time differs from the race's creation time.
    environment.clock().advance(9);
    // Deleting only sets the deleted flag and the update time on the workout; the test still holds
    // the same object.
    ASSERT_TRUE(list().commitDelete({0, 0}));
    EXPECT_TRUE(workout->deleted());
    EXPECT_EQ(workout->lastUpdatedTime(), environment.clock().now());
    EXPECT_EQ(
        rowLabels(0),
        (std::vector<std::string>{platform::localizedString(SMRaceAgainstListVC::kAddRowKey)}));
    // The deleted race no longer holds its track, so "Track" is offered again.
    openCreation();
    creation().tapRow({1, 0});
    EXPECT_EQ(rowLabels(0), (std::vector<std::string>{"Track"}));
}

TEST_F(RaceAgainstScreensTest, DetailsShowTwoResultsTheWayToAllAndTheBests) {
    auto workout = race("Race", activity("Track", 1500));
    // Trace of the bests: best time is 1400, shared by fast and tie, and the earlier one, fast,
    // wins. Best km 1 is 290 (fast before tie), best km 2 is 305 (tie), and best mile 1 is 470
    // (fast).
    auto slow =
        result(workout, 1490, {{kKilometre, 1, 300}, {kKilometre, 2, 310}, {kMile, 1, 480}});
    auto fast = result(workout, 1400, {{kKilometre, 1, 290}, {kMile, 1, 470}});
    auto tie = result(workout, 1400, {{kKilometre, 2, 305}, {kKilometre, 1, 290}});
    setPreference(SMUnit::kDistanceUnitPreference, "1");
    list().viewWillAppear();
    openDetails(0);

    // With three results, the section shows two result rows and then a more-results row; row 0 is
    // slow, the first stored.
    const auto results = sectionTexts(Details::kSectionResults);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[2], platform::localizedString(Details::kMoreResultsKey));
    EXPECT_EQ(form().getWidgetWithIndexPath({Details::kSectionResults, 0})->subLabel(),
              activitySummaryLine(*slow));
    EXPECT_EQ(sectionTexts(Details::kSectionBest),
              (std::vector<std::string>{platform::localizedString(Details::kBestTimeKey) + "=" +
                                        race_results::bestDurationText(1400)}));
    // The profile reads kilometres, so those splits come first.
    EXPECT_EQ(sectionTexts(Details::kSectionSplits),
              (std::vector<std::string>{"km 1.00=" + race_results::bestDurationText(290),
                                        "km 2.00=" + race_results::bestDurationText(305),
                                        "Mile 1.00=" + race_results::bestDurationText(470)}));
    const auto bests = race_results::bestSplits(race_results::resultsOf(*workout));
    ASSERT_EQ(bests.size(), 3u);
    EXPECT_EQ(bests[0].result, fast) << "the earlier of two equal splits";
    EXPECT_EQ(bests[1].result, tie);
    EXPECT_EQ(race_results::bestTime(race_results::resultsOf(*workout)), fast);

    // The more-results row opens a list of all three results.
    form().tapRow({Details::kSectionResults, 2});
    ASSERT_NE(top<SMResultsListVC>(), nullptr);
    EXPECT_EQ(rowLabels(0), (std::vector<std::string>{"Result", "Result", "Result"}));
    form().tapRow({0, 1});
    EXPECT_NE(top<SMActivityDetailsView>(), nullptr) << "a result opens its details";
}

TEST_F(RaceAgainstScreensTest, WithoutResultsOneRowSaysSoAndBestsNeedResultsAndSplits) {
    auto workout = race("Race", activity("Track", 1500));
    // A deleted result must not count; saved so the screens read the flag.
    auto gone = result(workout, 1000);
    gone->setDeleted(true);
    dao.saveUpdates();
    list().viewWillAppear();
    openDetails(0);
    EXPECT_EQ(sectionTexts(Details::kSectionResults),
              (std::vector<std::string>{platform::localizedString(Details::kNoResultsKey)}));
    EXPECT_FALSE(form().getWidgetWithIndexPath({Details::kSectionResults, 0})->isTouchEnabled());
    EXPECT_EQ(top<Details>()->sectionWithTag(Details::kSectionBest), nullptr);
    EXPECT_EQ(top<Details>()->sectionWithTag(Details::kSectionSplits), nullptr);

    // A result too short for a split has a best time but no splits to show.
    result(workout, 900);
    // Rebuilds the details so the new result is read.
    top<Details>()->viewWillAppear();
    EXPECT_NE(top<Details>()->sectionWithTag(Details::kSectionBest), nullptr);
    EXPECT_EQ(top<Details>()->sectionWithTag(Details::kSectionSplits), nullptr);
}

TEST_F(RaceAgainstScreensTest, AGoalLongerThanTheTrackIsRefusedAndTheStoredOneComesBack) {
    // The race is stored with a 60 s goal against a 1500 s track.
    auto workout = race("Race", activity("Track", 1500), 60);
    list().viewWillAppear();
    auto& details = openDetails(0);
    const SMIndexPath goal{Details::kSectionTrack, 1};
    EXPECT_EQ(details.goalRow()->mainLabel(), Details::kGoalLabel);
    EXPECT_EQ(details.goalRow()->timeInterval(), 60);

    // While the alert is open, the row shows the track's 1500 s and the stored goal stays 60 s.
    pick(goal, {{0, 1}});  // 1:01:00, longer than the track
    EXPECT_EQ(frontAlertTitle(), platform::localizedString(Details::kGoalAlertTitleKey));
    EXPECT_EQ(details.goalRow()->timeInterval(), 1500) << "the row shows the track's time";
    EXPECT_EQ(workout->raceAgainst()->goalAheadSeconds(), 60);
    dismissAlert();
    EXPECT_EQ(details.goalRow()->timeInterval(), 60) << "then the stored goal again";

    // 25:00 is as long as the track and stored; a second more is refused.
    pick(goal, {{1, 25}, {2, 1}});
    EXPECT_EQ(workout->raceAgainst()->goalAheadSeconds(), 1500);
    EXPECT_EQ(frontAlertTitle(), platform::localizedString(Details::kGoalAlertTitleKey));
    dismissAlert();
    EXPECT_EQ(details.goalRow()->timeInterval(), 1500);
}

TEST_F(RaceAgainstScreensTest, TheNameChangesAfterEditAndABlankNameIsNotStored) {
    auto workout = race("Race", activity("Track", 1500));
    list().viewWillAppear();
    auto& details = openDetails(0);
    const auto& defaults = *environment.environment().defaults;
    // The flag is true while the details are not being edited, and the name row cannot be tapped
    // then.
    EXPECT_TRUE(defaults.boolForKey(Details::kNotEditingRunnerKey));
    EXPECT_FALSE(details.nameRow()->isTouchEnabled());
    pressRight();
    EXPECT_FALSE(defaults.boolForKey(Details::kNotEditingRunnerKey));
    EXPECT_EQ(details.rightButton()->title, Details::kDoneButton);
    // A padded name is trimmed and stored; a blank one keeps the name stored before it.
    for (const auto& [typed, stored] :
         {std::pair{"  Faster Sunday ", "Faster Sunday"}, std::pair{"   ", "Faster Sunday"}}) {
        std::string error;
        ASSERT_TRUE(details.cellForRow({Details::kSectionName, 0})
                        ->handleEvent("text", {{"text", typed}}, error))
            << error;
        EXPECT_EQ(workout->label(), stored) << typed;
    }
    pressRight();
    EXPECT_TRUE(defaults.boolForKey(Details::kNotEditingRunnerKey));
    EXPECT_EQ(details.rightButton()->title, Details::kEditButton);
}

TEST(RaceResultsTest, BestDurationsLeaveOutTheZeroParts) {
    // Zero hours, minutes or seconds become blanks of the same width, and a negative value prints
    // like zero.
    const std::vector<std::pair<std::int64_t, std::string>> cases = {
        {0, "  "},
        {59, "  59 sec"},
        {60, " 1 min "},
        {61, " 1 min 1 sec"},
        {3600, "1 hrs  "},
        {3661, "1 hrs 1 min 1 sec"},
        {7322, "2 hrs 2 min 2 sec"},
        {-5, "  "},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(race_results::bestDurationText(seconds), text) << seconds;
}

}  // namespace
