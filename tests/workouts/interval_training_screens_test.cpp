/*
 * Drives the interval-training list and its editors as a user would, through the shared workout
 * screens fixture, and checks both what the screens show and what the workout store holds
 * afterwards. The fixture records the labels of the seeded trainings and then shows the training
 * list. Helpers open a new training from the add row, type its name, add intervals through the
 * pace-interval editor by picker choices, and read stored trainings and intervals back. The tests
 * cover saving with defaults, refusing blank names, discarding unsaved trainings, adding,
 * cancelling, reordering and deleting intervals, the choice lists, and deleting trainings.
 */
#include <gtest/gtest.h>

#include "data/new_record.h"
#include "workout_screens_fixture.h"
#include "workouts/add_edit_pace_interval_vc.h"
#include "workouts/interval_texts.h"
#include "workouts/interval_training_vc.h"
#include "workouts/workouts_add_edit_intervals_vc.h"

namespace {

using Editor = SMWorkoutsAddEditIntervalsVC;
using PaceEditor = SMAddEditPaceIntervalVC;

class IntervalTrainingScreensTest : public workouts_test::WorkoutScreensTest {
  protected:
    // The seeded labels are read before the list is shown, so each test can compare the store with
    // its starting set; a training without a label is recorded as an empty string.
    IntervalTrainingScreensTest() {
        for (const auto& workout : SMWorkOutDAO().getIntervalTrainingWorkoutsWithError())
            seeded.push_back(workout->label().value_or(""));
        show(std::make_shared<SMIntervalTrainingVC>());
    }

    // The list sits at index 1 of the navigation stack; the reference dynamic_cast throws
    // std::bad_cast if another screen is there.
    SMIntervalTrainingVC& list() {
        return dynamic_cast<SMIntervalTrainingVC&>(*navigation->viewControllers()[1]);
    }
    // Records a failure, without stopping the test, when another screen is in front.
    Editor& editor() {
        auto* screen = top<Editor>();
        EXPECT_NE(screen, nullptr) << "the training editor is in front";
        return *screen;
    }
    PaceEditor& paceEditor() {
        auto* screen = top<PaceEditor>();
        EXPECT_NE(screen, nullptr) << "the pace-interval editor is in front";
        return *screen;
    }

    std::vector<std::string> storedTrainings() {
        std::vector<std::string> labels;
        for (const auto& workout : SMWorkOutDAO().getIntervalTrainingWorkoutsWithError())
            labels.push_back(workout->label().value_or(""));
        return labels;
    }

    // From the list in editing mode, the add row: a new training in its editor.
    void startNewTraining() {
        // Editing mode is entered only when it is off, since another press of the right button
        // would leave it. The add row is the last row of section 0, after one row per training.
        if (!list().isEditing()) pressRight();
        const int addRow = list().numberOfRowsInSection(0) - 1;
        // Inserting at the add row opens a new training in its editor; ASSERT returns from this
        // helper only, not from the test.
        ASSERT_TRUE(list().commitInsert({0, addRow}));
    }

    // Types through the cell's "text" event, and on failure prints the error the cell reports.
    void typeName(const std::string& name) {
        auto* cell = editor().cellForRow({Editor::kSectionName, 0});
        std::string error;
        ASSERT_TRUE(cell->handleEvent("text", {{"text", name}}, error)) << error;
    }

    // A new training named `name` with three intervals: the two defaults and a fast minute.
    std::shared_ptr<SMWorkout> savedTrainingWithThreeIntervals(const std::string& name) {
        startNewTraining();
        typeName(name);
        // Picks 0, 1, 0 in the three amount columns and pace row 3, which the interval list later
        // shows as "Fast 00:01:00".
        addInterval(Editor::kAddTimeTag, {{0, 0}, {1, 1}, {2, 0}}, {{0, 3}});
        // Done stores the training. Back returns to the list, which is still in editing mode, and
        // the next right-button press leaves it.
        pressRight();
        // Taken while the editor is still in front, since back() removes it.
        auto workout = editor().workout();
        back();
        pressRight();  // the list leaves editing mode
        return workout;
    }

    // Adds an interval through the pace-interval editor with the picks given.
    void addInterval(int addTag, const std::vector<std::pair<int, int>>& amount,
                     const std::vector<std::pair<int, int>>& pace) {
        // The add-distance row is second to last and the add-time row is last, so the tag decides
        // how far back from the row count the tap goes.
        const int addRow = editor().numberOfRowsInSection(Editor::kSectionIntervals) -
                           (addTag == Editor::kAddDistanceTag ? 2 : 1);
        editor().tapRow({Editor::kSectionIntervals, addRow});
        ASSERT_NE(top<PaceEditor>(), nullptr);
        pick({0, 0}, amount);
        pick({0, 1}, pace);
        // The right button saves the interval, and back returns to the training editor.
        pressRight();
        back();
    }

    std::vector<std::shared_ptr<SMPaceInterval>> storedIntervals(
        const std::shared_ptr<SMWorkout>& workout) {
        return SMWorkOutDAO().getPaceIntervalsForInterval(workout->intervalTraining());
    }

    // Labels of the trainings present before each test, in stored order.
    std::vector<std::string> seeded;
};

// A new training shows a slow and a fast half mile, warm-up and cool-down at 2 and repeat at 0. On
// Done the name is stored trimmed of its surrounding spaces, the created time is the fixture clock
// after advance(30), and the screen turns read-only.
TEST_F(IntervalTrainingScreensTest, ANewTrainingStartsEditingWithTheDefaultsAndIsStoredOnDone) {
    startNewTraining();
    EXPECT_TRUE(editor().isEditing());
    EXPECT_EQ(editor().rightButton()->title, platform::localizedString(Editor::kDoneButtonKey));
    EXPECT_EQ(rowLabels(Editor::kSectionIntervals),
              (std::vector<std::string>{"Slow 0.50 Mile", "Fast 0.50 Mile",
                                        platform::localizedString(Editor::kAddDistanceKey),
                                        platform::localizedString(Editor::kAddTimeKey)}));
    EXPECT_EQ(editor().warmUpRow()->numericValue(), 2);
    EXPECT_EQ(editor().coolDownRow()->numericValue(), 2);
    EXPECT_EQ(editor().repeatRow()->numericValue(), 0);

    environment.clock().advance(30);
    typeName("  Hill repeats ");
    pressRight();
    // An empty title means no alert was raised.
    EXPECT_EQ(frontAlertTitle(), "");
    EXPECT_FALSE(editor().isEditing());
    EXPECT_EQ(editor().rightButton()->title, platform::localizedString(Editor::kEditButtonKey));
    EXPECT_FALSE(editor().nameRow()->isTouchEnabled());
    EXPECT_FALSE(editor().repeatRow()->isTouchEnabled());

    const auto workout = editor().workout();
    EXPECT_EQ(workout->label(), "Hill repeats");
    EXPECT_EQ(workout->createdTime(), environment.clock().now());
    const auto training = workout->intervalTraining();
    ASSERT_NE(training, nullptr);
    EXPECT_EQ(training->warmuptime(), 2);
    EXPECT_EQ(training->cooldownTime(), 2);
    const auto intervals = storedIntervals(workout);
    ASSERT_EQ(intervals.size(), 2u);
    EXPECT_EQ(intervals[0]->pace(), SMPaceInterval::kSlowPace);
    EXPECT_EQ(intervals[1]->pace(), SMPaceInterval::kFastPace);

    // Back on the list, the new training is stored after the seeded ones.
    back();
    auto expected = seeded;
    expected.push_back("Hill repeats");
    EXPECT_EQ(storedTrainings(), expected);
}

// An empty name, spaces only, and a mix of tab, no-break space and newline are all refused, and
// each refusal leaves the store unchanged.
TEST_F(IntervalTrainingScreensTest, ABlankNameIsRefusedWithAnAlertAndNothingIsStored) {
    for (const std::string name : {"", "   ", "\t\u00a0 \n"}) {
        startNewTraining();
        typeName(name);
        pressRight();
        EXPECT_EQ(frontAlertTitle(), platform::localizedString(Editor::kAlertTitleKey)) << name;
        EXPECT_EQ(frontAlertMessage(), platform::localizedString(Editor::kAlertMessageKey));
        dismissAlert();
        EXPECT_TRUE(editor().isEditing()) << "editing goes on";
        back();
        EXPECT_EQ(storedTrainings(), seeded) << "[" << name << "]";
        // The list shows one row per seeded training plus the add row.
        EXPECT_EQ(rowLabels(0).size(), seeded.size() + 1) << "the list shows no new training";
    }
}

// Saving an interval stores the still unnamed training along with it, yet leaving without Done
// must leave no training behind.
TEST_F(IntervalTrainingScreensTest,
       ANewTrainingLeftWithoutDoneLeavesNothingEvenAfterIntervalSaves) {
    startNewTraining();
    // Saving the interval stores the unnamed training with it.
    addInterval(Editor::kAddDistanceTag, {{0, 1}, {2, 0}}, {{0, 2}});
    // Five rows: the two defaults, the added interval and the two add rows.
    EXPECT_EQ(rowLabels(Editor::kSectionIntervals).size(), 5u);
    back();
    EXPECT_EQ(storedTrainings(), seeded);
    SMWorkOutDAO().clearContext();
    EXPECT_EQ(SMWorkOutDAO().getWorkoutsListWithError().size(), seeded.size())
        << "no workout of any kind is left behind";
}

// Each case adds one interval after the two defaults, so rows and stored intervals are indexed
// from 2. The stored amount is the kilometres or miles picked, or the seconds for a timed interval
// (00:01:30 stores 90), and the stored pace equals the picked pace row.
TEST_F(IntervalTrainingScreensTest, AddedIntervalsComeLastWithTheirUnitAndKind) {
    struct Case {
        int addTag;
        std::vector<std::pair<int, int>> amount;  // column, row
        int paceRow;
        std::string title;
        std::int64_t type;
        double amountStored;
    };
    const std::vector<Case> cases = {
        {Editor::kAddDistanceTag,
         {{0, 1}, {1, 5}, {2, 0}},
         3,
         "Fast 1.25 km",
         SMPaceInterval::kKilometreInterval,
         1.25},
        {Editor::kAddDistanceTag,
         {{0, 2}, {2, 1}},
         0,
         "Stop 2.00 Mile",
         SMPaceInterval::kMileInterval,
         2.0},
        {Editor::kAddTimeTag,
         {{1, 1}, {2, 30}},
         2,
         "Medium 00:01:30",
         SMPaceInterval::kTimedInterval,
         90},
    };
    startNewTraining();
    for (const auto& c : cases) addInterval(c.addTag, c.amount, {{0, c.paceRow}});
    const auto rows = rowLabels(Editor::kSectionIntervals);
    // Five intervals plus the two add rows.
    ASSERT_EQ(rows.size(), 7u);
    typeName("Mixed");
    pressRight();
    const auto intervals = storedIntervals(editor().workout());
    ASSERT_EQ(intervals.size(), 5u);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(rows[i + 2], cases[i].title);
        const auto& stored = *intervals[i + 2];
        EXPECT_EQ(stored.type(), cases[i].type) << cases[i].title;
        EXPECT_DOUBLE_EQ(stored.amount().value_or(-1), cases[i].amountStored) << cases[i].title;
        EXPECT_EQ(stored.pace(), cases[i].paceRow) << cases[i].title;
        EXPECT_EQ(stored.rowOrder(), static_cast<std::int64_t>(i + 2)) << cases[i].title;
    }
}

// Tapping row 2, the add-distance row of a new training, creates the interval at once. Cancel
// marks it deleted at the current clock time, and the list keeps its four rows.
TEST_F(IntervalTrainingScreensTest, CancellingAJustAddedIntervalLeavesNoVisibleInterval) {
    startNewTraining();
    editor().tapRow({Editor::kSectionIntervals, 2});
    auto added = paceEditor().paceInterval();
    EXPECT_TRUE(paceEditor().isNew());
    EXPECT_EQ(paceEditor().leftButton()->title,
              platform::localizedString(PaceEditor::kCancelButtonKey));
    pick({0, 0}, {{0, 3}});
    pressLeft();
    ASSERT_NE(top<Editor>(), nullptr) << "cancel closes the interval editor";
    EXPECT_EQ(rowLabels(Editor::kSectionIntervals).size(), 4u);
    EXPECT_TRUE(added->deleted());
    EXPECT_EQ(added->lastUpdatedTime(), environment.clock().now());
}

// A stored interval opens read-only with no left button. After Edit, picking 5 minutes shows 300
// seconds, and Cancel brings back the stored 60 seconds and the fast pace.
TEST_F(IntervalTrainingScreensTest, CancellingAnEditOfAStoredIntervalShowsItsStoredValues) {
    auto workout = savedTrainingWithThreeIntervals("Three");
    // The new training is listed after the seeded ones, so its row index equals their count.
    list().tapRow({0, static_cast<int>(seeded.size())});
    ASSERT_FALSE(editor().isEditing());
    editor().tapRow({Editor::kSectionIntervals, 2});
    EXPECT_FALSE(paceEditor().isEditingInterval());
    EXPECT_FALSE(paceEditor().leftButton().has_value());
    EXPECT_FALSE(paceEditor().amountRow()->isTouchEnabled()) << "values change only after Edit";
    pressRight();
    pick({0, 0}, {{1, 5}});
    pick({0, 1}, {{0, 1}});
    EXPECT_EQ(paceEditor().amountRow()->timeInterval(), 300);
    pressLeft();
    EXPECT_FALSE(paceEditor().isEditingInterval());
    EXPECT_EQ(paceEditor().amountRow()->timeInterval(), 60);
    EXPECT_EQ(paceEditor().paceRow()->numericValue(), SMPaceInterval::kFastPace);
    back();
    EXPECT_EQ(rowLabels(Editor::kSectionIntervals)[2], "Fast 00:01:00");
}

// Moves to an add row or into another section are refused. Moving the timed interval from row 2 to
// row 0 renumbers all three stored intervals 0, 1, 2 without pressing Done.
TEST_F(IntervalTrainingScreensTest, ReorderingNumbersTheIntervalsInTheirNewOrder) {
    auto workout = savedTrainingWithThreeIntervals("Three");
    list().tapRow({0, static_cast<int>(seeded.size())});
    pressRight();
    ASSERT_TRUE(editor().isEditing());
    EXPECT_FALSE(editor().moveRow({Editor::kSectionIntervals, 0}, {Editor::kSectionIntervals, 3}))
        << "not below the rows for adding";
    EXPECT_FALSE(editor().moveRow({Editor::kSectionIntervals, 0}, {Editor::kSectionName, 0}));
    ASSERT_TRUE(editor().moveRow({Editor::kSectionIntervals, 2}, {Editor::kSectionIntervals, 0}));
    EXPECT_EQ(rowLabels(Editor::kSectionIntervals),
              (std::vector<std::string>{"Fast 00:01:00", "Slow 0.50 Mile", "Fast 0.50 Mile",
                                        platform::localizedString(Editor::kAddDistanceKey),
                                        platform::localizedString(Editor::kAddTimeKey)}));
    SMWorkOutDAO().clearContext();
    const auto intervals = storedIntervals(workout);
    ASSERT_EQ(intervals.size(), 3u);
    EXPECT_EQ(intervals[0]->type(), SMPaceInterval::kTimedInterval);
    for (std::int64_t row = 0; row < 3; ++row) EXPECT_EQ(intervals[row]->rowOrder(), row);
}

// Deleting row 1 in editing mode flags that stored interval deleted at the current clock time
// without pressing Done, and the fast minute moves up to row 1.
TEST_F(IntervalTrainingScreensTest, DeletingAnIntervalFlagsItAndSavesAtOnce) {
    auto workout = savedTrainingWithThreeIntervals("Three");
    const auto before = storedIntervals(workout);
    list().tapRow({0, static_cast<int>(seeded.size())});
    pressRight();
    environment.clock().advance(5);
    ASSERT_TRUE(editor().commitDelete({Editor::kSectionIntervals, 1}));
    EXPECT_EQ(rowLabels(Editor::kSectionIntervals)[1], "Fast 00:01:00");
    SMWorkOutDAO().clearContext();
    EXPECT_TRUE(before[1]->deleted());
    EXPECT_EQ(before[1]->lastUpdatedTime(), environment.clock().now());
    EXPECT_EQ(storedIntervals(workout).size(), 2u);
}

// The repeat list has 22 entries: no repeat, then 1X to 20X, then forever. The warm-up list reads
// "1 Mins" while the cool-down list reads "1 Min". Each pick is stored as its position in its
// list.
TEST_F(IntervalTrainingScreensTest, TheChoiceListsStoreThePositionChosen) {
    const auto repeats = interval_texts::repeatList();
    ASSERT_EQ(repeats.size(), 22u);
    EXPECT_EQ(repeats[0], platform::localizedString(interval_texts::kNoRepeatKey));
    EXPECT_EQ(repeats[1], "1X");
    EXPECT_EQ(repeats[20], "20X");
    EXPECT_EQ(repeats[21], platform::localizedString(interval_texts::kForeverKey));
    EXPECT_EQ(interval_texts::warmUpList(),
              (std::vector<std::string>{"0 Min", "1 Mins", "2 Mins", "3 Mins", "4 Mins", "5 Mins",
                                        "6 Mins", "7 Mins", "8 Mins", "9 Mins", "10 Mins"}));
    EXPECT_EQ(interval_texts::coolDownList()[1], "1 Min");
    EXPECT_EQ(interval_texts::coolDownList()[2], "2 Mins");

    struct Case {
        int repeat, warmUp, coolDown;
    };
    // Each case picks the edge positions of the lists: the last repeat, and the first and last
    // warm-up and cool-down rows.
    for (const auto& c : {Case{20, 10, 0}, Case{21, 0, 10}}) {
        startNewTraining();
        typeName("Choices");
        pick({Editor::kSectionProperties, 0}, {{0, c.repeat}});
        pick({Editor::kSectionProperties, 1}, {{0, c.warmUp}});
        pick({Editor::kSectionProperties, 2}, {{0, c.coolDown}});
        pressRight();
        const auto training = editor().intervalTraining();
        EXPECT_EQ(training->repeatFreq(), c.repeat);
        EXPECT_EQ(training->warmuptime(), c.warmUp);
        EXPECT_EQ(training->cooldownTime(), c.coolDown);
        back();
    }
}

// Outside editing, a row opens its training read-only and the repeat picker stays closed. In
// editing mode, tapping a training row opens nothing.
TEST_F(IntervalTrainingScreensTest, OutsideEditingTheListOpensTrainingsAndItsSettingsStayClosed) {
    list().tapRow({0, 0});
    ASSERT_NE(top<Editor>(), nullptr);
    EXPECT_EQ(editor().nameRow()->value(), seeded[0]);
    EXPECT_FALSE(editor().isEditing());
    editor().tapRow({Editor::kSectionProperties, 0});
    auto* repeat =
        dynamic_cast<SMPickerCellRender*>(editor().cellForRow({Editor::kSectionProperties, 0}));
    ASSERT_NE(repeat, nullptr);
    EXPECT_FALSE(repeat->isEditing()) << "the repeat choice opens only while editing";
    back();

    pressRight();
    list().tapRow({0, 0});
    EXPECT_EQ(top<Editor>(), nullptr) << "in editing mode a training row does not open";
}

// Deleting the first training flags it deleted at the current clock time. The list drops it, keeps
// the add row last and shrinks to the seeded count.
TEST_F(IntervalTrainingScreensTest, DeletingATrainingFlagsItAndTheListHidesIt) {
    const auto first = SMWorkOutDAO().getIntervalTrainingWorkoutsWithError().front();
    pressRight();
    environment.clock().advance(7);
    ASSERT_TRUE(list().commitDelete({0, 0}));
    EXPECT_TRUE(first->deleted());
    EXPECT_EQ(first->lastUpdatedTime(), environment.clock().now());
    EXPECT_EQ(storedTrainings(), std::vector<std::string>(seeded.begin() + 1, seeded.end()));
    EXPECT_EQ(rowLabels(0).back(), platform::localizedString(SMIntervalTrainingVC::kAddRowKey));
    EXPECT_EQ(rowLabels(0).size(), seeded.size());
}

}  // namespace
