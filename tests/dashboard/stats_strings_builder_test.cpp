/*
 * Checks the texts `SMStatsStringsBuilder` makes for each statistic: the value, its unit, its
 * label and the full string. Some cases give the builder a bare number; others give it a live
 * calculator that the workout fixture feeds with recorded samples. Unit texts follow the profile's
 * distance and height preferences, but the builder keeps them for `kUnitSuffixLifetime`. After
 * changing units, each test advances the fixture's clock by that lifetime before it expects the
 * new unit. A reference that belongs to another calculator, or lies outside the table, gives a
 * zero-formatted or empty text rather than failing.
 */
#include "dashboard/stats_strings_builder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../stats/workout_test_support.h"
#include "data/custom_goal.h"
#include "data/pace_interval.h"
#include "platform/environment.h"
#include "stats/custom_goal_real_time_stats.h"
#include "stats/general_real_time_metrics.h"
#include "stats/interval_training_real_time_stats.h"
#include "stats/race_against_real_time_stats.h"

namespace {

using Builder = SMStatsStringsBuilder;

// A profile whose units the tests choose; starts with kilometres and metres.
class StatsStringsTest : public stats_test::WorkoutTest {
  protected:
    void SetUp() override {
        // The base setup must run first, so the preference has a profile to go to.
        WorkoutTest::SetUp();
        setPreference("height_unit", "0");
    }

    // Sets both preferences. Callers must still advance the clock by the unit lifetime before the
    // builder shows the new units.
    void useUnits(const std::string& distanceUnit, const std::string& heightUnit) {
        setPreference("distance_unit", distanceUnit);
        setPreference("height_unit", heightUnit);
    }
};

TEST_F(StatsStringsTest, ValuesAreFormattedByTheKindOfStatistic) {
    const struct {
        const char* name;
        int ref;
        float value;
        const char* text;
    } cases[] = {
        {"elapsed time over an hour", Builder::kStatTotalElapsedTime, 3725, "01:02:05"},
        {"elapsed time under an hour", Builder::kStatTotalElapsedTime, 125, "02:05"},
        {"nothing recorded yet", Builder::kStatTotalElapsedTime, 0, "00:00"},
        {"fractions of a second are dropped", Builder::kStatTotalElapsedTime, 3599.9f, "59:59"},
        {"exactly an hour", Builder::kStatTotalElapsedTime, 3600, "01:00:00"},
        {"a day and an hour keeps counting hours", Builder::kStatTotalElapsedTime, 90000,
         "25:00:00"},
        {"behind in a race by 65 s", Builder::kStatGhostAheadByTime, -65, "-01:05"},
        {"behind by over an hour", Builder::kStatGhostAheadByTime, -3725, "-01:02:05"},
        {"behind by less than a second", Builder::kStatGhostAheadByTime, -0.5f, "00:00"},
        {"ahead in a race", Builder::kStatGhostAheadByTime, 42, "00:42"},
        {"countdown", Builder::kStatCountDownTime, 3, "00:03"},
        {"a very slow pace", Builder::kStatCurrentPace, 4000, "∞ "},
        {"a pace of exactly an hour", Builder::kStatMaxPace, 3600, "∞ "},
        {"the slowest pace shown", Builder::kStatAveragePace, 3599, "59:59"},
        {"no pace while standing", Builder::kStatCurrentPace, 0, "00:00"},
        {"last-minute pace", Builder::kStatLastMinuteAvgPace, 305, "05:05"},
        {"distance rounds to two decimals", Builder::kStatDistance, 12.345f, "12.35"},
        {"no distance", Builder::kStatDistance, 0, "0.00"},
        {"lagging behind by distance", Builder::kStatGhostAheadByDistance, -0.5f, "-0.50"},
        {"speed with one decimal", Builder::kStatCurrentSpeed, 12.34f, "12.3"},
        {"no speed", Builder::kStatMaxSpeed, 0, "0.0"},
        {"calories rounded", Builder::kStatCaloriesBurned, 249.6f, "250"},
        {"climb rounded", Builder::kStatClimbed, 0.4f, "0"},
        {"steps", Builder::kStatSteps, 1234, "1234"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto strings = Builder::getStatsStringWithStatRef(c.ref, c.value);
        // Each result also echoes the reference it was built for.
        EXPECT_EQ(strings.value(), c.text);
        EXPECT_EQ(strings.statRef(), c.ref);
    }
}

TEST_F(StatsStringsTest, UnitTextsFollowTheDistanceAndHeightUnits) {
    const struct {
        const char* distanceUnit;
        const char* heightUnit;
        int ref;
        const char* unitKey;
        const char* unitText;
    } cases[] = {
        {"1", "0", Builder::kStatDistance, "dashboard.timer.stat.statDistance.units.km", "km"},
        {"0", "0", Builder::kStatDistance, "dashboard.timer.stat.statDistance.units.mi", "mi"},
        {"1", "0", Builder::kStatCurrentSpeed, "dashboard.timer.stat.statCurrentSpeed.units.km",
         "km/h"},
        {"0", "1", Builder::kStatCurrentSpeed, "dashboard.timer.stat.statCurrentSpeed.units.mi",
         "mph"},
        {"0", "0", Builder::kStatAveragePace, "dashboard.timer.stat.statAveragePace.units.mi",
         "/mi"},
        {"1", "0", Builder::kStatClimbed, "dashboard.timer.stat.statClimbed.units.m", "m"},
        {"1", "1", Builder::kStatClimbed, "dashboard.timer.stat.statClimbed.units.ft", "ft"},
        {"7", "7", Builder::kStatClimbed, "dashboard.timer.stat.statClimbed.units.m", "m"},
        {"7", "0", Builder::kStatDistance, "dashboard.timer.stat.statDistance.units.mi", "mi"},
        {"0", "1", Builder::kStatTotalElapsedTime,
         "dashboard.timer.stat.statTotalElapsedTime.units", "elapsed"},
        {"0", "1", Builder::kStatIntervalDistanceKm,
         "dashboard.timer.stat.statIntervalDistanceKm.units", "km"},
        {"1", "0", Builder::kStatIntervalDistanceMiles,
         "dashboard.timer.stat.statIntervalDistanceMiles.units", "mi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.unitKey << " for " << c.distanceUnit << "/" << c.heightUnit);
        useUnits(c.distanceUnit, c.heightUnit);
        // Lets the units cached by the previous case expire, so this case's preferences take
        // effect.
        environment.clock().advance(Builder::kUnitSuffixLifetime);
        const auto strings = Builder::getStatsStringWithStatRef(c.ref, 1.0f);
        // The unit must be the localized text of the expected key and must also read as the
        // literal text.
        EXPECT_EQ(strings.unit(), platform::localizedString(c.unitKey));
        EXPECT_EQ(strings.unit(), c.unitText);
    }
}

TEST_F(StatsStringsTest, LabelValueAndUnitMakeTheFullString) {
    const auto strings = Builder::getStatsStringWithStatRef(Builder::kStatDistance, 12.345f);
    EXPECT_EQ(strings.key(), "statDistance");
    EXPECT_EQ(strings.label(), platform::localizedString("dashboard.timer.stat.statDistance.name"));
    // The full string joins label, value and unit with single spaces; the fixture's default units
    // give "km".
    EXPECT_EQ(strings.fullString(), "Distance 12.35 km");
}

TEST_F(StatsStringsTest, EveryStatisticHasALabelAndAUnitInEveryUnit) {
    // Every reference from 0 up to `kStatRefCount` must give non-empty key, label, unit and value
    // texts in all four unit combinations.
    for (const char* distanceUnit : {"0", "1"}) {
        for (const char* heightUnit : {"0", "1"}) {
            useUnits(distanceUnit, heightUnit);
            environment.clock().advance(Builder::kUnitSuffixLifetime);
            for (int ref = 0; ref < Builder::kStatRefCount; ++ref) {
                SCOPED_TRACE(testing::Message()
                             << "ref " << ref << " in " << distanceUnit << "/" << heightUnit);
                const auto strings = Builder::getStatsStringWithStatRef(ref, 1.0f);
                EXPECT_FALSE(strings.key().empty());
                EXPECT_FALSE(strings.label().empty());
                EXPECT_FALSE(strings.unit().empty());
                EXPECT_FALSE(strings.value().empty());
            }
        }
    }
}

TEST_F(StatsStringsTest, ReferencesOutsideTheTableGiveNoTexts) {
    // -1, the count itself and 1000 all fall outside the table, and every text must come back
    // empty.
    for (int ref : {-1, Builder::kStatRefCount, 1000}) {
        SCOPED_TRACE(ref);
        const auto strings = Builder::getStatsStringWithStatRef(ref, 5.0f);
        EXPECT_EQ(strings.key(), "");
        EXPECT_EQ(strings.label(), "");
        EXPECT_EQ(strings.value(), "");
        EXPECT_EQ(strings.unit(), "");
        EXPECT_EQ(strings.fullString(), "");
    }
}

TEST_F(StatsStringsTest, UnitTextsFollowASwitchToMilesWithinFiveSeconds) {
    EXPECT_EQ(Builder::getStatsStringWithStatRef(Builder::kStatDistance, 1.0f).unit(), "km");
    useUnits("0", "1");
    // The distance and climb units are cached together. Just short of the lifetime both still show
    // the old "km" and "m", and 0.1 s later both switch to "mi" and "ft".
    environment.clock().advance(Builder::kUnitSuffixLifetime - 0.1);
    EXPECT_EQ(Builder::getStatsStringWithStatRef(Builder::kStatDistance, 1.0f).unit(), "km")
        << "kept from the last reading";
    EXPECT_EQ(Builder::getStatsStringWithStatRef(Builder::kStatClimbed, 1.0f).unit(), "m");
    environment.clock().advance(0.1);
    EXPECT_EQ(Builder::getStatsStringWithStatRef(Builder::kStatDistance, 1.0f).unit(), "mi");
    EXPECT_EQ(Builder::getStatsStringWithStatRef(Builder::kStatClimbed, 1.0f).unit(), "ft");
}

// --- the live calculators ---

TEST_F(StatsStringsTest, GeneralMetricsOfARecordingInKilometresAndMiles) {
    const struct {
        const char* distanceUnit;
        const char* distance;
        const char* averageSpeed;
        const char* averagePace;
    } cases[] = {
        {"1", "1.00", "12.0", "05:00"},
        // 0.621 mi in 300 s: 7.46 mph, 483 s per mile.
        {"0", "0.62", "7.5", "08:03"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distanceUnit);
        // The unit change is made before the clock advance, so the unit check at the end sees the
        // new unit.
        setPreference("distance_unit", c.distanceUnit);
        environment.clock().advance(Builder::kUnitSuffixLifetime);
        auto context = makeContext();
        startActivity(*context);
        SMGeneralRealTimeMetrics metrics(context);
        addSample({0, 500});
        addSample({60, 500});
        addSample({120, 0});
        passAt(metrics, 300);
        metrics.setStatCountDownTime(3);

        const auto text = [&](int ref) {
            return Builder::getStatsStringWithStatRef(ref, metrics).value();
        };
        // In kilometres, the expected texts put the distance at 1.00 km in 300 s: 12.0 km/h and a
        // pace of 05:00 per km.
        EXPECT_EQ(text(Builder::kStatTotalElapsedTime), "05:00");
        EXPECT_EQ(text(Builder::kStatDistance), c.distance);
        EXPECT_EQ(text(Builder::kStatAverageSpeed), c.averageSpeed);
        EXPECT_EQ(text(Builder::kStatAveragePace), c.averagePace);
        EXPECT_EQ(text(Builder::kStatSteps), "3");
        EXPECT_EQ(text(Builder::kStatCountDownTime), "00:03");
        // A reference that is not a general statistic still formats its zero in its own style
        // instead of returning an empty text.
        EXPECT_EQ(text(Builder::kStatGoalDistanceTarget), "0.00") << "not a general statistic";
        EXPECT_EQ(Builder::getStatsStringWithStatRef(Builder::kStatDistance, metrics).unit(),
                  std::string(c.distanceUnit) == "1" ? "km" : "mi");
    }
}

TEST_F(StatsStringsTest, GoalRemainingCompletedAndTarget) {
    const struct {
        const char* name;
        std::int64_t type;
        double goal;
        double duration, kilometres;
        const char* remaining;
        const char* completed;
        const char* target;
    } cases[] = {
        {"10 km at 25 %", SMCustomGoal::kDistanceGoal, 10, 600, 2.5, "7.50", "2.50", "10.00"},
        {"10 km before the start", SMCustomGoal::kDistanceGoal, 10, 0, 0, "10.00", "0.00", "10.00"},
        {"10 km reached", SMCustomGoal::kDistanceGoal, 10, 3000, 10.2, "0.00", "10.00", "10.00"},
        {"30 min at 25 %", SMCustomGoal::kTimeGoal, 1800, 450, 1, "22:30", "07:30", "30:00"},
        {"two hours at half time", SMCustomGoal::kTimeGoal, 7200, 3600, 9, "01:00:00", "01:00:00",
         "02:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto workout = newWorkout(stats::kCustomGoalWorkout);
        auto goal = workoutDAO.createCustomGoalObjectWithWorkout(workout);
        goal->setType(c.type);
        goal->setValue(c.goal);
        auto& stats = startRecording(workout);
        passWith(c.duration, c.kilometres);
        const auto& goalStats = *stats.customGoalRealTimeStats();
        const bool distance = c.type == SMCustomGoal::kDistanceGoal;
        const auto text = [&](int ref) {
            return Builder::getStatsStringWithStatRef(ref, goalStats).value();
        };
        EXPECT_EQ(
            text(distance ? Builder::kStatGoalDistanceRemaining : Builder::kStatGoalTimeRemaining),
            c.remaining);
        EXPECT_EQ(
            text(distance ? Builder::kStatGoalDistanceCompleted : Builder::kStatGoalTimeCompleted),
            c.completed);
        EXPECT_EQ(text(distance ? Builder::kStatGoalDistanceTarget : Builder::kStatGoalTimeTarget),
                  c.target);
        // A general statistic read from the goal calculator gives the zero text.
        EXPECT_EQ(text(Builder::kStatDistance), "0.00") << "not a goal statistic";
    }
}

TEST_F(StatsStringsTest, PaceIntervalAmountsShowOnlyUnderTheirOwnType) {
    const struct {
        std::int64_t type;
        std::optional<double> amount;
        int ref;
        const char* text;
    } cases[] = {
        {SMPaceInterval::kKilometreInterval, 2.5, Builder::kStatIntervalDistanceKm, "2.50"},
        {SMPaceInterval::kMileInterval, 0.5, Builder::kStatIntervalDistanceKm, "0.00"},
        {SMPaceInterval::kMileInterval, 0.5, Builder::kStatIntervalDistanceMiles, "0.50"},
        {SMPaceInterval::kKilometreInterval, 2.5, Builder::kStatIntervalDistanceMiles, "0.00"},
        {SMPaceInterval::kTimedInterval, 90, Builder::kStatIntervalTime, "01:30"},
        {SMPaceInterval::kTimedInterval, 90, Builder::kStatIntervalDistanceKm, "0.00"},
        {SMPaceInterval::kTimedInterval, std::nullopt, Builder::kStatIntervalTime, "00:00"},
        {SMPaceInterval::kTimedInterval, 90, Builder::kStatTotalElapsedTime, "00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", ref " << c.ref);
        auto interval = std::make_shared<SMPaceInterval>();
        interval->setType(c.type);
        interval->setAmount(c.amount);
        EXPECT_EQ(Builder::getStatsStringWithStatRef(c.ref, interval).value(), c.text);
    }
    EXPECT_EQ(Builder::getStatsStringWithStatRef(Builder::kStatIntervalTime,
                                                 std::shared_ptr<SMPaceInterval>())
                  .value(),
              "00:00")
        << "no interval in that slot";
}

TEST_F(StatsStringsTest, TimeAndDistanceToTheNextInterval) {
    auto workout = newWorkout(stats::kIntervalTrainingWorkout);
    // The training has a 90 s timed fast interval, then a 1 km slow one, stored before recording
    // starts.
    auto training = workoutDAO.createIntervalObjectWithWorkout(workout, false);
    workoutDAO.createPaceIntervalObjectWithIntervalTraining(
        training, SMPaceInterval::kTimedInterval, 90, SMPaceInterval::kFastPace, 0);
    workoutDAO.createPaceIntervalObjectWithIntervalTraining(
        training, SMPaceInterval::kKilometreInterval, 1, SMPaceInterval::kSlowPace, 1);
    ASSERT_TRUE(workoutDAO.saveWorkOutObject(workout, training, "training", 0, 0, 0));
    auto& stats = startRecording(workout);
    const auto text = [&](int ref) {
        return Builder::getStatsStringWithStatRef(ref, *stats.intervalTrainingRealTimeStats())
            .value();
    };
    passWith(10, 0.1);  // no warm-up: straight to the intervals
    passWith(20, 0.2);  // the timed interval begins
    passWith(50, 0.3);
    // The timed interval began with the sample at 20 s, so about 60 s are left at 50 s; the text
    // reads "00:59".
    EXPECT_EQ(text(Builder::kStatIntervalTimeToNext), "00:59");
    // The kilometre begins when the 90 s run out, at 110 s with 0.5 km done. At 120 s and 0.55 km,
    // 1 - 0.05 = 0.95 km remain.
    passWith(110, 0.5);  // the kilometre begins
    passWith(120, 0.55);
    EXPECT_EQ(text(Builder::kStatIntervalDistanceToNext), "0.95");
    EXPECT_EQ(text(Builder::kStatDistance), "0.00") << "not an interval statistic";
}

TEST_F(StatsStringsTest, RaceLagKeepsItsSign) {
    // The track: 1 km in 300 s, a pause of 120 s, 1 km more in 300 s, raced with a goal of
    // 60 s. The user runs 2 km evenly in 576 s: at 299 s the competitor has 1.2 km and the
    // user's time is 32 s short of the competitor's.
    auto track = storedTrack(600, 2);
    // Two stored segments, 0 to 300 s and 420 to 720 s, give the track its 120 s pause.
    storedSegment(track, 0, 300);
    storedSegment(track, 420, 720);
    auto& stats = startRecording(raceWorkout(track, 60));
    // The user covers t/288 km by second t, so 2 km takes 576 s. At 299 s that is about 1.038 km
    // against the competitor's 1.2 km, a lag of -0.162 km that shows as "-0.16".
    for (int t = 1; t <= 299; ++t) passWith(t, t / 288.0);
    const auto& race = *stats.raceAgainstRealTimeStats();
    EXPECT_EQ(Builder::getStatsStringWithStatRef(Builder::kStatGhostAheadByTime, race).value(),
              "-00:32");
    EXPECT_EQ(Builder::getStatsStringWithStatRef(Builder::kStatGhostAheadByDistance, race).value(),
              "-0.16");
    EXPECT_EQ(Builder::getStatsStringWithStatRef(Builder::kStatDistance, race).value(), "0.00")
        << "not a race statistic";
}

}  // namespace
