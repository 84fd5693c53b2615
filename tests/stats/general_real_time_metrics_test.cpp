/*
 * Checks the live metrics of a recording: current, maximum and average speed and pace, calories,
 * distance, climb, elapsed time, sample count and the per-minute pace chart. Each test stores an
 * activity and GPS samples through the shared stats harness, runs passes that set the clock and
 * recompute, and reads values in the unit the preferences name (distance_unit 1 for kilometres, 0
 * for miles). Several tests compare a metrics object that has run many passes with a fresh one, or
 * with one fed samples by hand, so incremental reading must match a full reading after pauses,
 * deletions, edits, out-of-order stores and stores from another thread.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <thread>
#include <vector>

#include "data/core_data_context.h"
#include "stats/calorie_table.h"
#include "stats/general_real_time_metrics.h"
#include "stats/unit_factors.h"
#include "stats_test_support.h"

namespace {

using stats_test::StatsTest;

// Metres in one mile, from the shared kilometres-to-miles factor; used to turn an hourly speed in
// miles into metres.
constexpr double kMetresPerMile = 1000 / stats::kMilesPerKilometre;

class GeneralMetricsTest : public StatsTest {
  protected:
    void SetUp() override {
        StatsTest::SetUp();
        // Kilometres by default; tests that need miles set unit 0 before they start recording.
        setPreference("distance_unit", "1");
    }

    // A new recording and fresh metrics on it, in the units stored now.
    SMGeneralRealTimeMetrics& startRecording() {
        // Each call replaces both the context and the metrics, so a reference returned by an
        // earlier call must not be used after the next one.
        context = makeContext();
        startActivity(*context);
        metrics = std::make_unique<SMGeneralRealTimeMetrics>(context);
        return *metrics;
    }

    std::shared_ptr<SMRealTimeContext> context;
    std::unique_ptr<SMGeneralRealTimeMetrics> metrics;
};

// Parameter cases print as their names.
template <class Case>
requires requires(const Case& c) {
    c.name;
}
// Lets gtest print a parameter by its name field instead of its raw bytes; the constraint limits
// this to types that have such a field.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// --- current speed ---

struct SpeedCase {
    const char* name;
    int unit;
    double secondsApart;
    double metresApart;
    double laterAccuracy;
    float expectedSpeed;  // < 0: the speed of the pair before stays
};

class CurrentSpeedTest : public GeneralMetricsTest,
                         public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(CurrentSpeedTest, NewPairSetsOrKeepsTheSpeed) {
    const auto& param = GetParam();
    setPreference("distance_unit", std::to_string(param.unit));
    auto& metrics = startRecording();
    // A first pair 2 s and 10 m apart: 5 m/s.
    addSample({0, 10});
    // The speed of a pair is the earlier sample's metres over the time gap, so these metres decide
    // the speed of the later pair under test.
    addSample({2, param.metresApart});
    passAt(metrics, 3);
    // Metres per second to the display unit: 3.6 km/h or 2.2369362 mph per m/s.
    const float perMetrePerSecond = param.unit == 1 ? 3.6f : 2.2369362f;
    ASSERT_FLOAT_EQ(metrics.statCurrentSpeed(), 5 * perMetrePerSecond);

    // The third sample closes the pair under test, secondsApart after the second and with its own
    // accuracy.
    addSample({2 + param.secondsApart, 0, param.laterAccuracy});
    passAt(metrics, 10);
    // A negative expectation means the pass must keep the first pair's 5 m/s.
    const float expected =
        param.expectedSpeed < 0 ? 5 * perMetrePerSecond : param.expectedSpeed * perMetrePerSecond;
    EXPECT_FLOAT_EQ(metrics.statCurrentSpeed(), expected);
    // Pace follows the shown speed and is 0 when the speed is 0.
    EXPECT_FLOAT_EQ(metrics.statCurrentPace(),
                    expected > 0 ? SMGeneralRealTimeMetrics::paceFromSpeed(expected) : 0);
}

// Moving: 2 m in 0.5 s is 4 m/s. A pair 1.5 s apart with no movement reads 0, but a still pair
// exactly 1 s apart, a pair only 0.05 s apart, a pair 0.5 s and 0.05 m apart, or a change of
// accuracy leaves the earlier speed standing.
INSTANTIATE_TEST_SUITE_P(
    Rules, CurrentSpeedTest,
    ::testing::Values(SpeedCase{"Moving", 1, 0.5, 2, 5, 4},
                      SpeedCase{"MovingInMiles", 0, 0.5, 2, 5, 4},
                      SpeedCase{"StandingStillOverASecondAndAHalf", 1, 1.5, 0, 5, 0},
                      SpeedCase{"TooCloseInTimeAndSpace", 1, 0.5, 0.05, 5, -1},
                      SpeedCase{"TooCloseInTime", 1, 0.05, 5, 5, -1},
                      SpeedCase{"StandingStillForExactlyOneSecond", 1, 1.0, 0, 5, -1},
                      SpeedCase{"DifferentAccuracies", 1, 0.5, 2, 8, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GeneralMetricsTest, OneSampleInTheOpenSegmentStopsTheSpeedAndKeepsTheMaximum) {
    auto& metrics = startRecording();
    addSample({0, 3});
    addSample({1, 3.5});
    addSample({2, 3});
    // The pass at 1.5 s reads the first pair at 3 m/s, so the 3.5 m/s of the next pass is a small
    // step from a moving start and counts.
    passAt(metrics, 1.5);
    passAt(metrics, 2.5);  // 3.5 m/s after 3 m/s: a maximum
    ASSERT_FLOAT_EQ(metrics.statMaxSpeed(), 3.5f * 3.6f);

    // After the pause the new segment holds one sample, which forms no pair.
    pauseAndResume(*context, 3, 10);
    addSample({10, 0});
    passAt(metrics, 11);
    EXPECT_EQ(metrics.statCurrentSpeed(), 0);
    // The speed from before the stop is kept as the previous one, and the maximum pace still
    // follows the maximum speed.
    EXPECT_FLOAT_EQ(metrics.previousStatCurrentSpeed(), 3.5f * 3.6f);
    EXPECT_FLOAT_EQ(metrics.statMaxSpeed(), 3.5f * 3.6f);
    EXPECT_EQ(metrics.statCurrentPace(), 0);
    EXPECT_EQ(metrics.statMaxPace(), SMGeneralRealTimeMetrics::paceFromSpeed(3.5f * 3.6f));
}

// --- maximum speed ---

struct MaxSpeedCase {
    const char* name;
    int unit;
    std::vector<double> metresPerSecond;  // one new sample pair per pass, 1.5 s apart
    std::vector<double> expectedMaximum;  // after each pass, in metres per second
};

class MaximumSpeedTest : public GeneralMetricsTest,
                         public ::testing::WithParamInterface<MaxSpeedCase> {};

TEST_P(MaximumSpeedTest, OnlySmallStepsFromAMovingStartCount) {
    const auto& param = GetParam();
    setPreference("distance_unit", std::to_string(param.unit));
    auto& metrics = startRecording();
    const float perMetrePerSecond = param.unit == 1 ? 3.6f : 2.2369362f;
    for (std::size_t step = 0; step < param.metresPerSecond.size(); ++step) {
        // Samples 1.5 s apart each carry 1.5 × the listed speed in metres, so every pair reads
        // exactly that speed.
        const double time = 1.5 * static_cast<double>(step);
        addSample({time, 1.5 * param.metresPerSecond[step]});
        // The first sample has no pair yet; from the second on, the pass reads the pair ending
        // here, whose speed is the entry before, hence expectedMaximum[step − 1].
        if (step == 0) continue;
        passAt(metrics, time + 0.5);
        SCOPED_TRACE(step);
        EXPECT_NEAR(metrics.statMaxSpeed(), param.expectedMaximum[step - 1] * perMetrePerSecond,
                    1e-4);
    }
    const double end = 1.5 * static_cast<double>(param.metresPerSecond.size());
    // A closing sample lets the last listed speed be read, and the final maximum is checked
    // against the last entry.
    addSample({end, 0});
    passAt(metrics, end + 0.5);
    EXPECT_NEAR(metrics.statMaxSpeed(), param.expectedMaximum.back() * perMetrePerSecond, 1e-4);
}

// 1 m/s is 3.6 km/h and 2.24 mph: steps of 0.5 m/s pass in both units, 0.9 m/s (3.24 km/h,
// 2.01 mph) in neither, 0.7 m/s (2.52 km/h, 1.57 mph) in both.
INSTANTIATE_TEST_SUITE_P(
    JumpRule, MaximumSpeedTest,
    ::testing::Values(
        MaxSpeedCase{"FromStandstillNeverCounts", 1, {3, 0, 3}, {0, 0, 0}},
        MaxSpeedCase{"FirstSpeedAfterStartDoesNotCount", 1, {2.5, 3, 3.5}, {0, 3, 3.5}},
        MaxSpeedCase{"LargeJumpInKilometres", 1, {2.5, 3.4, 3.5, 4.4}, {0, 0, 3.5, 3.5}},
        MaxSpeedCase{"LargeJumpInMiles", 0, {2.5, 3.4, 3.5, 4.4}, {0, 0, 3.5, 3.5}},
        MaxSpeedCase{"SmallStepsInMiles", 0, {2.5, 3.2, 3.9, 3}, {0, 3.2, 3.9, 3.9}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- calories ---

TEST(CalorieTableTest, FactorByLabelAndSpeed) {
    struct Case {
        const char* label;
        float milesPerHour;
        float factor;
    };
    // Only upper-case labels match; other labels and the empty one take 5.1 at any speed. Running
    // gives 4 at 3 mph and 11 at 6.7 mph, and stays at 18 from 10.9 mph up to 30 mph.
    const Case cases[] = {
        {"RUNNING", 0, 1},     {"RUNNING", 2.99f, 1}, {"RUNNING", 3, 4},      {"RUNNING", 5.99f, 9},
        {"RUNNING", 6, 10},    {"RUNNING", 6.7f, 11}, {"RUNNING", 10.9f, 18}, {"RUNNING", 30, 18},
        {"CYCLING", 9.99f, 4}, {"CYCLING", 10, 6},    {"CYCLING", 19.9f, 12}, {"CYCLING", 20, 16},
        {"WALKING", 9.99f, 4}, {"WALKING", 10, 5.1f}, {"WALKING", 20, 8},     {"ROWING", 0, 5.1f},
        {"ROWING", 12, 5.1f},  {"", 6, 5.1f},         {"Running", 6, 5.1f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(stats::calorieFactor(c.label, c.milesPerHour), c.factor)
            << c.label << " at " << c.milesPerHour << " mph";
    }
}

TEST(CalorieTableTest, WeightDefaultsBySexWhenNoneIsEntered) {
    // A weight above zero is used as entered; zero falls back to 86.6 for sex 1, 74.4 for sex 2
    // and 80.5 for any other value.
    EXPECT_DOUBLE_EQ(stats::calorieWeight(70, 2), 70);
    EXPECT_DOUBLE_EQ(stats::calorieWeight(0, 1), 86.6);
    EXPECT_DOUBLE_EQ(stats::calorieWeight(0, 2), 74.4);
    EXPECT_DOUBLE_EQ(stats::calorieWeight(0, 0), 80.5);
    EXPECT_DOUBLE_EQ(stats::calorieWeight(0, 7), 80.5);
}

struct CalorieCase {
    const char* name;
    const char* label;
    int unit;
    double averageSpeed;  // in the unit per hour, over one hour
    double weight;
    int sex;
    float expected;
};

class CaloriesTest : public GeneralMetricsTest,
                     public ::testing::WithParamInterface<CalorieCase> {};

TEST_P(CaloriesTest, OneHourAtAnAverageSpeed) {
    const auto& param = GetParam();
    setPreference("distance_unit", std::to_string(param.unit));
    // The cases set mixed-case labels yet expect the upper-case table factors, so the label must
    // be matched without regard to case.
    running->setLabel(param.label);
    profile->setWeight(param.weight);
    profile->setSex(param.sex);
    auto& metrics = startRecording();
    // The whole distance of one hour at the average speed, in metres.
    const double metres = param.averageSpeed * (param.unit == 1 ? 1000 : kMetresPerMile);
    // Two samples just before the hour carry that distance, so the pass at 3600 s sees the full
    // hour at exactly this average.
    addSample({3598, metres});
    addSample({3599, 0});
    passAt(metrics, 3600);
    ASSERT_DOUBLE_EQ(metrics.statTotalElapsedTime(), 3600);
    ASSERT_NEAR(metrics.statAverageSpeed(), param.averageSpeed, 1e-3);
    EXPECT_NEAR(metrics.statCaloriesBurned(), param.expected, 0.01);
}

// Each expectation is the factor times the weight for the one hour: running at 6.2 mph is 10 × 70
// = 700, 10 km/h is about 6.21 mph and also 700, 5.9 mph is 9 × 70 = 630, no weight uses 74.4,
// 86.6 or 80.5, cycling at 12.5 mph is 8 × 70, walking at 3.5 mph is 4 × 70, and rowing is 5.1 ×
// 70 = 357 at any speed.
INSTANTIATE_TEST_SUITE_P(
    FactorAndWeight, CaloriesTest,
    ::testing::Values(CalorieCase{"RunningSixMph", "Running", 0, 6.2, 70, 0, 700},
                      CalorieCase{"RunningTenKmh", "running", 1, 10, 70, 0, 700},
                      CalorieCase{"RunningJustUnderSixMph", "Running", 0, 5.9, 70, 0, 630},
                      CalorieCase{"NoWeightFemale", "Running", 0, 6.2, 0, 2, 744},
                      CalorieCase{"NoWeightMale", "Running", 0, 6.2, 0, 1, 866},
                      CalorieCase{"NoWeightNoSex", "Running", 0, 6.2, 0, 0, 805},
                      CalorieCase{"Cycling", "Cycling", 0, 12.5, 70, 0, 560},
                      CalorieCase{"Walking", "WALKING", 0, 3.5, 70, 0, 280},
                      CalorieCase{"OwnTypeSlow", "Rowing", 0, 2, 70, 0, 357},
                      CalorieCase{"OwnTypeFast", "Rowing", 0, 15, 70, 0, 357}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GeneralMetricsTest, CaloriesNeitherGrowWhileStandingNorShrink) {
    setPreference("distance_unit", "0");
    auto& metrics = startRecording();
    addSample({3598, 6.2 * kMetresPerMile});
    addSample({3599, 0});
    passAt(metrics, 3600);
    ASSERT_NEAR(metrics.statCaloriesBurned(), 700, 0.01);

    // A sample one second later with no distance sets the current speed to 0, and the calories
    // must then stay at 700 through a second hour.
    addSample({3601, 0});  // standing: current speed 0
    passAt(metrics, 7200);
    ASSERT_EQ(metrics.statCurrentSpeed(), 0);
    EXPECT_NEAR(metrics.statCaloriesBurned(), 700, 0.01);

    // Moving again at a far lower average: the candidate is smaller and the count stays.
    addSample({7200, 10});
    addSample({7201, 0});
    // 10 m more over two hours roughly halves the average speed, so the new candidate falls below
    // 700 and is not taken.
    passAt(metrics, 7202);
    ASSERT_GT(metrics.statCurrentSpeed(), 0);
    EXPECT_NEAR(metrics.statCaloriesBurned(), 700, 0.01);
}

// --- distance, climb, elapsed time and steps ---

TEST_F(GeneralMetricsTest, PastInstantIgnoresLaterSamples) {
    setPreference("height_unit", "0");
    auto& metrics = startRecording();
    addSample({10, 20, 5, 400});
    addSample({20, 30, 5, 405});
    addSample({30, 40, 5, 410});
    addSample({40, 999, 5, 500});
    addSample({50, 0, 5, 600});

    // The stored end date at 40 s overrides the 100 s clock: only samples before 40 s count, 20 +
    // 30 + 40 m = 0.09 km and 400 to 410 m = 10 m climbed, over 40 s.
    environment.environment().defaults->setDate(SMGeneralRealTimeMetrics::kEndDateKey, at(40));
    metrics.setCurrentTime(at(100));
    metrics.triggerRecalculationOfStats();
    EXPECT_FLOAT_EQ(metrics.statDistance(), 0.09f);
    EXPECT_FLOAT_EQ(metrics.statClimbed(), 10);
    EXPECT_FLOAT_EQ(metrics.statCurrentSpeed(), 3 * 3.6f) << "30 m in the 10 s before 30 s";
    EXPECT_DOUBLE_EQ(metrics.statTotalElapsedTime(), 40);
    EXPECT_EQ(metrics.statSteps(), 5) << "every stored sample counts";

    // With the end date used up, the next pass counts all five samples: 1089 m and a climb up to
    // 600 m.
    passAt(metrics, 51);
    EXPECT_FLOAT_EQ(metrics.statDistance(), 1.089f);
    EXPECT_FLOAT_EQ(metrics.statClimbed(), 200);
}

TEST_F(GeneralMetricsTest, EndDateReplacesTheGivenTimeOnceAndIsRemoved) {
    auto context = makeContext();
    SMGeneralRealTimeMetrics metrics(context);
    auto& defaults = *environment.environment().defaults;
    defaults.setDate(SMGeneralRealTimeMetrics::kEndDateKey, at(5));
    metrics.setCurrentTime(at(9));
    // The stored date replaces the 9 s given here and is removed, so the next call keeps its own
    // time.
    EXPECT_EQ(metrics.currentTime(), at(5));
    EXPECT_FALSE(defaults.hasKey(SMGeneralRealTimeMetrics::kEndDateKey));
    metrics.setCurrentTime(at(9));
    EXPECT_EQ(metrics.currentTime(), at(9));
}

TEST_F(GeneralMetricsTest, ClimbCountsRisesBetweenTrustworthyNeighboursOfOneSegment) {
    struct Case {
        const char* name;
        int altitudeUnit;
        std::vector<Sample> first;
        std::vector<Sample> second;
        float expected;
    };
    // RisesOnly adds +10 and +5 and ignores the drop; InFeet is 10 m × 3.2808399; only accuracies
    // strictly between 0 and 100 count on both sides, which leaves 130 to 135; the lone
    // first-segment sample pairs with nothing, which leaves 150 to 152.
    const Case cases[] = {
        {"RisesOnly",
         0,
         {{1, 0, 5, 100, 10}, {2, 0, 5, 110, 10}, {3, 0, 5, 90, 10}, {4, 0, 5, 95, 10}},
         {},
         15},
        {"InFeet", 1, {{1, 0, 5, 100, 10}, {2, 0, 5, 110, 10}}, {}, 32.808399f},
        {"AccuracyBoundsExcluded",
         0,
         {{1, 0, 5, 100, 0},
          {2, 0, 5, 110, 10},
          {3, 0, 5, 120, 100},
          {4, 0, 5, 130, 99.9},
          {5, 0, 5, 135, 0.1}},
         {},
         5},
        {"NoPairAcrossSegments",
         0,
         {{1, 0, 5, 100, 10}},
         {{20, 0, 5, 150, 10}, {21, 0, 5, 152, 10}},
         2},
        {"DescentOnly", 0, {{1, 0, 5, 100, 10}, {2, 0, 5, 50, 10}}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setPreference("height_unit", std::to_string(c.altitudeUnit));
        auto& metrics = startRecording();
        for (const auto& sample : c.first) addSample(sample);
        // The pause always opens a second segment, which stays empty in most cases.
        pauseAndResume(*context, 10, 20);
        for (const auto& sample : c.second) addSample(sample);
        passAt(metrics, 30);
        EXPECT_NEAR(metrics.statClimbed(), c.expected, 1e-4);
    }
}

TEST_F(GeneralMetricsTest, ElapsedTimeSkipsPausesAndDistanceSpansSegments) {
    setPreference("distance_unit", "0");
    auto& metrics = startRecording();
    addSample({0, 500});
    addSample({60, 0});
    // Segments run from 0 to 100 s and from 400 to 500 s: 200 s elapsed and 500 + 1000 m.
    pauseAndResume(*context, 100, 400);
    addSample({400, 1000});
    addSample({460, 0});

    passAt(metrics, 500);
    EXPECT_DOUBLE_EQ(metrics.statTotalElapsedTime(), 200);
    EXPECT_FLOAT_EQ(metrics.statDistance(), static_cast<float>(1.5 * stats::kMilesPerKilometre));
    // The hourly average uses active time only.
    EXPECT_FLOAT_EQ(metrics.statAverageSpeed(), metrics.statDistance() / 200 * 3600);
    EXPECT_FLOAT_EQ(metrics.statAveragePace(),
                    SMGeneralRealTimeMetrics::paceFromSpeed(metrics.statAverageSpeed()));
    EXPECT_EQ(metrics.statSteps(), 4);

    // A clock played back into the pause counts the first segment only.
    passAt(metrics, 250);
    EXPECT_DOUBLE_EQ(metrics.statTotalElapsedTime(), 100);
    EXPECT_FLOAT_EQ(metrics.statDistance(), static_cast<float>(0.5 * stats::kMilesPerKilometre));
}

TEST_F(GeneralMetricsTest, AverageSpeedWaitsForTheDistanceToChange) {
    auto& metrics = startRecording();
    addSample({0, 100});
    addSample({10, 0});
    passAt(metrics, 20);
    const float average = metrics.statAverageSpeed();
    // 100 m over 20 s is 18 km/h.
    ASSERT_FLOAT_EQ(average, 0.1f / 20 * 3600);
    passAt(metrics, 40);
    EXPECT_FLOAT_EQ(metrics.statAverageSpeed(), average) << "same distance, longer time";
}

TEST_F(GeneralMetricsTest, PassesTakeInNewSamplesAsAFreshReadingWould) {
    auto& metrics = startRecording();
    double time = 0;
    for (int step = 0; step < 60; ++step) {
        // Some samples share a capture time, and a pause now and then opens a new segment.
        if (step % 7 != 3) time += 1;
        addSample({time, 2.0 + step % 5, 5, 400.0 + (step % 4) * 3, 10});
        // Every 20th step pauses from 1 s to 5 s past its sample, and the clock then skips past
        // the resume.
        if (step % 20 == 19) {
            pauseAndResume(*context, time + 1, time + 5);
            time += 5;
        }
        passAt(metrics, time + 0.5);
        // A new metrics object reads everything in one pass and gives the reference values.
        SMGeneralRealTimeMetrics fresh(context);
        passAt(fresh, time + 0.5);
        SCOPED_TRACE(step);
        ASSERT_EQ(metrics.statSteps(), fresh.statSteps());
        ASSERT_FLOAT_EQ(metrics.statDistance(), fresh.statDistance());
        ASSERT_FLOAT_EQ(metrics.statClimbed(), fresh.statClimbed());
        ASSERT_DOUBLE_EQ(metrics.statTotalElapsedTime(), fresh.statTotalElapsedTime());
    }
    EXPECT_EQ(metrics.statSteps(), 60);
}

// An activity built in one go hands its samples in; the passes come out as if read from the store.
TEST_F(GeneralMetricsTest, PassesOverSamplesHandedInAgreeWithPassesThatReadTheStore) {
    auto& metrics = startRecording();
    SMGeneralRealTimeMetrics handedIn(context);
    double time = 0;
    for (int step = 0; step < 60; ++step) {
        if (step % 7 != 3) time += 1;
        const auto sample = addSample({time, 2.0 + step % 5, 5, 400.0 + (step % 4) * 3, 10});
        if (step % 20 == 19) {
            pauseAndResume(*context, time + 1, time + 5);
            time += 5;
        }
        passAt(metrics, time + 0.5);
        // Each pass hands in only the one new sample, together with the current segments.
        handedIn.recalculateAt(at(time + 0.5), activity->timedSegments(), {sample});
        SCOPED_TRACE(step);
        ASSERT_EQ(handedIn.statSteps(), metrics.statSteps());
        ASSERT_FLOAT_EQ(handedIn.statDistance(), metrics.statDistance());
        ASSERT_FLOAT_EQ(handedIn.statClimbed(), metrics.statClimbed());
        ASSERT_DOUBLE_EQ(handedIn.statTotalElapsedTime(), metrics.statTotalElapsedTime());
        ASSERT_FLOAT_EQ(handedIn.statCurrentSpeed(), metrics.statCurrentSpeed());
        ASSERT_FLOAT_EQ(handedIn.statMaxSpeed(), metrics.statMaxSpeed());
        ASSERT_FLOAT_EQ(handedIn.statAveragePace(), metrics.statAveragePace());
        ASSERT_FLOAT_EQ(handedIn.statCaloriesBurned(), metrics.statCaloriesBurned());
    }
    // Calories above zero show the comparison covered moving samples.
    EXPECT_GT(handedIn.statCaloriesBurned(), 0);
}

TEST_F(GeneralMetricsTest, DeletedSegmentLeavesTheStatistics) {
    auto& metrics = startRecording();
    addSample({0, 100});
    addSample({10, 0});
    pauseAndResume(*context, 20, 30);
    addSample({30, 50});
    addSample({40, 0});
    passAt(metrics, 50);
    ASSERT_EQ(metrics.statSteps(), 4);
    ASSERT_FLOAT_EQ(metrics.statDistance(), 0.15f);

    // Deleting the second segment must drop its two samples and its 50 m on the next pass.
    dao.deleteTimedSegment(segment);
    passAt(metrics, 51);
    EXPECT_EQ(metrics.statSteps(), 2);
    EXPECT_FLOAT_EQ(metrics.statDistance(), 0.1f);
}

// Samples that the reading of what is new cannot see: each change must show in the next pass as
// it would in a fresh reading, and later samples must still be taken in.
TEST_F(GeneralMetricsTest, SamplesStoredOutOfOrderChangedOrDeletedAreReadAgain) {
    struct Case {
        const char* name;
        std::function<void(std::vector<std::shared_ptr<SMGPSData>>&)> change;
        std::int64_t steps;
        float distance;
        float climbed;
    };
    // From samples at 0, 10 and 20 s carrying 100, 50 and 0 m at 400, 410 and 420 m altitude: a
    // sample at 15 s lands between them, adding 30 m and making the rises 10 + 20; deleting the 10
    // s sample leaves 100 m and 400 to 420; changing it to 80 m at 380 m gives 180 m and a rise of
    // 40.
    const std::vector<Case> cases = {
        {"captured before the newest (a receiver's clock correction)",
         [this](auto&) {
             addSample({15, 30, 5, 430});
         },
         4, 0.18f, 30},
        {"deleted",
         [this](auto& samples) {
             SMCoreDataContext::getSharedDataContext()->deleteObject(samples[1]);
             ASSERT_TRUE(dao.saveUpdates(nullptr));
         },
         2, 0.1f, 20},
        {"changed after it was read",
         [this](auto& samples) {
             samples[1]->setDistance(80);
             samples[1]->setAltitude(380);
             ASSERT_TRUE(dao.saveUpdates(nullptr));
         },
         3, 0.18f, 40},
    };
    setPreference("height_unit", "0");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& metrics = startRecording();
        std::vector<std::shared_ptr<SMGPSData>> samples = {
            addSample({0, 100, 5, 400}), addSample({10, 50, 5, 410}), addSample({20, 0, 5, 420})};
        passAt(metrics, 25);
        ASSERT_EQ(metrics.statSteps(), 3);
        ASSERT_FLOAT_EQ(metrics.statDistance(), 0.15f);
        ASSERT_FLOAT_EQ(metrics.statClimbed(), 20);

        c.change(samples);
        passAt(metrics, 26);
        EXPECT_EQ(metrics.statSteps(), c.steps);
        EXPECT_FLOAT_EQ(metrics.statDistance(), c.distance);
        EXPECT_FLOAT_EQ(metrics.statClimbed(), c.climbed);

        // A sample stored after the change must still be taken in, and the result must equal a
        // fresh reading.
        addSample({30, 0, 5, 425});
        passAt(metrics, 31);
        SMGeneralRealTimeMetrics fresh(context);
        passAt(fresh, 31);
        EXPECT_EQ(metrics.statSteps(), c.steps + 1);
        EXPECT_EQ(metrics.statSteps(), fresh.statSteps());
        EXPECT_FLOAT_EQ(metrics.statDistance(), fresh.statDistance());
        EXPECT_FLOAT_EQ(metrics.statClimbed(), fresh.statClimbed());
    }
}

// Ten passes a second read the store only when something may be new there: a sample this
// thread saves shows in the next pass, one another thread stores within a second.
TEST_F(GeneralMetricsTest, NewSamplesShowAtOnceOrWithinASecondWhenAnotherThreadStoresThem) {
    auto& metrics = startRecording();
    addSample({0, 100});
    // Two passes with nothing new still hold one sample.
    passAt(metrics, 0.1);
    passAt(metrics, 0.2);
    ASSERT_EQ(metrics.statSteps(), 1);
    addSample({0.25, 50});
    passAt(metrics, 0.3);
    EXPECT_EQ(metrics.statSteps(), 2);
    EXPECT_FLOAT_EQ(metrics.statDistance(), 0.15f);

    // The other thread looks up the activity and segment by uuid through its own DAO and stores a
    // sample at 0.35 s carrying 20 m.
    std::thread other([&] {
        SMActivityDAO theirs;
        auto context = SMCoreDataContext::getSharedDataContext();
        const auto byUuid = [](const auto& object) {
            return data::Predicate::where("uuid", data::Comparison::Equal, object->uuid());
        };
        const auto activities = context->fetch<SMActivity>(byUuid(activity));
        const auto segments = context->fetch<SMTimedSegment>(byUuid(segment));
        // If the lookup finds anything other than exactly one of each, nothing is stored and the
        // later checks fail.
        if (activities.size() != 1 || segments.size() != 1) return;
        theirs.addGPSDataToActivity(activities[0], segments[0],
                                    platform::Location{47.0, 8.5, 400, 5, 10, at(0.35)}, 20);
    });
    other.join();
    // Passes run every 0.1 s up to about 1.3 s and then at 1.4 s, by which time the other thread's
    // sample must count: 100 + 50 + 20 m.
    for (double time = 0.4; time < 1.35; time += 0.1) passAt(metrics, time);
    passAt(metrics, 1.4);
    EXPECT_EQ(metrics.statSteps(), 3);
    EXPECT_FLOAT_EQ(metrics.statDistance(), 0.17f);
}

// --- pace chart ---

TEST(PaceChartTest, BarHeightAgainstTheAveragePace) {
    struct Case {
        float pace;
        float average;
        float height;
    };
    // Against an average of 300, the heights fit 100 − 50 × pace / average with a floor of 1: 150
    // gives 75, 3 gives 99.5, and 600 and 900 give 1; a pace of 0 or an average of 0 also gives 1.
    const Case cases[] = {{300, 300, 50}, {0, 300, 1},     {600, 300, 1}, {900, 300, 1},
                          {150, 300, 75}, {3, 300, 99.5f}, {300, 0, 1}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(SMGeneralRealTimeMetrics::paceBarHeight(c.pace, c.average), c.height)
            << c.pace << " against " << c.average;
    }
}

TEST(PaceChartTest, PaceIsRoundedSecondsPerUnit) {
    // 3600 divided by the speed, rounded to the nearest second: 3600 / 12 = 300.
    EXPECT_EQ(SMGeneralRealTimeMetrics::paceFromSpeed(12), 300);
    EXPECT_EQ(SMGeneralRealTimeMetrics::paceFromSpeed(7), 514);     // 514.29
    EXPECT_EQ(SMGeneralRealTimeMetrics::paceFromSpeed(11), 327);    // 327.27
    EXPECT_EQ(SMGeneralRealTimeMetrics::paceFromSpeed(8.8f), 409);  // 409.09
}

TEST_F(GeneralMetricsTest, ChartAdvancesAMinuteWhenOneIsComplete) {
    auto& metrics = startRecording();
    // 151 samples one second apart, each carrying 2 m.
    for (int second = 0; second <= 150; ++second) addSample({static_cast<double>(second), 2});

    passAt(metrics, 60);
    EXPECT_EQ(metrics.paceIntervalCurrentMinute(), 1) << "exactly one minute is not past it";
    passAt(metrics, 61);
    EXPECT_EQ(metrics.paceIntervalCurrentMinute(), 2);
    // 122 m in the samples before 61 s: 7.32 km/h, 492 s/km.
    EXPECT_NEAR(metrics.statLastMinuteAvgSpeed(), 0.122 * 60, 1e-4);
    EXPECT_FLOAT_EQ(metrics.statLastMinuteAvgPace(), 492);
    // The newest finished minute sits at index 17 with earlier minutes below it, and a bar with no
    // minute reads 1.
    const auto& bars = metrics.paceSpeedIntervals();
    EXPECT_FLOAT_EQ(bars[17],
                    SMGeneralRealTimeMetrics::paceBarHeight(492, metrics.statAveragePace()));
    EXPECT_NEAR(bars[17], 50, 1) << "the minute ran at about the average pace";
    EXPECT_EQ(bars[16], 1.0f) << "no earlier minute";

    passAt(metrics, 121);
    EXPECT_EQ(metrics.paceIntervalCurrentMinute(), 3);
    EXPECT_NEAR(metrics.paceSpeedIntervals()[16], 50, 1) << "the older minute moved down";
}

TEST_F(GeneralMetricsTest, ResumedActivityStartsFromItsTotalsAndChartCatchesUp) {
    setPreference("distance_unit", "0");
    setPreference("height_unit", "1");
    auto context = makeContext();
    startActivity(*context);
    for (int minute = 0; minute < 20; ++minute) {
        // Twenty samples a minute apart, each carrying 200 m and 1 m higher than the one before,
        // so they rise 19 m in all.
        addSample({minute * 60.0, 200, 5, 400.0 + minute, 10});
    }
    // The first segment closes at 1200 s, and the totals are stored on the activity the way a
    // finished run would leave them.
    segment->setEndTime(at(1200));
    activity->setDuration(1200);
    activity->setKmDistance(4);
    activity->setAvgPace(480);
    activity->setBurned(250);
    activity->setMetersClimbed(19);
    // Two splits per unit; with distance_unit 0, only the two in unit 0 should be loaded.
    for (int unit = 0; unit <= 1; ++unit) {
        for (int ordinal = 1; ordinal <= 2; ++ordinal) {
            auto split = dao.createSMSplitWithActivity(activity, nullptr);
            split->setDistance(ordinal);
            split->setDistanceUnit(unit);
        }
    }
    ASSERT_TRUE(dao.saveUpdates(nullptr));

    // The program restarts and finds the activity; the recorder resumes it in a new segment.
    auto resumed = makeContext();
    // The resumed segment starts at 1300 s, after a 100 s gap.
    auto newSegment = dao.addTimedSegmentWithStartTime(at(1300), activity);
    resumed->loadWithActivity(activity, newSegment, std::nullopt);
    resumed->updateActivityState(SMActivity::kStateRecording);
    SMGeneralRealTimeMetrics metrics(resumed);
    metrics.resetStatsWithIncompleteActivity(activity);
    EXPECT_DOUBLE_EQ(metrics.statTotalElapsedTime(), 1200);
    EXPECT_FLOAT_EQ(metrics.statDistance(), static_cast<float>(4 * stats::kMilesPerKilometre));
    EXPECT_FLOAT_EQ(metrics.statAveragePace(), static_cast<float>(480 / stats::kMilesPerKilometre))
        << "stored per kilometre, shown per mile";
    EXPECT_FLOAT_EQ(metrics.statCaloriesBurned(), 250);
    EXPECT_NEAR(metrics.statClimbed(), 19 * stats::kFeetPerMetre, 1e-3);
    ASSERT_EQ(metrics.splits().size(), 2u) << "the splits of the current unit only";
    for (const auto& split : metrics.splits()) EXPECT_EQ(split->distanceUnit(), 0);
    EXPECT_EQ(metrics.locationRealtimeStats().allLocationDataOldestFirst().size(), 20u);

    std::vector<int> minutes;
    // Each pass at the same clock advances the chart by one recorded minute, starting from 2,
    // until all 20 minutes have caught up.
    for (int pass = 0; pass < 22; ++pass) {
        passAt(metrics, 1300);
        minutes.push_back(metrics.paceIntervalCurrentMinute());
    }
    std::vector<int> expected;
    for (int pass = 0; pass < 22; ++pass) expected.push_back(std::min(2 + pass, 20));
    EXPECT_EQ(minutes, expected) << "one minute per pass up to the 20 minutes recorded";
    EXPECT_NEAR(metrics.statClimbed(), 19 * stats::kFeetPerMetre, 1e-3) << "from the samples";
}

}  // namespace

namespace {

TEST_F(GeneralMetricsTest, ResumingWithoutAnActivityStartsFromNothing) {
    auto& metrics = startRecording();
    addSample({0, 100});
    addSample({10, 0});
    passAt(metrics, 20);
    ASSERT_GT(metrics.statDistance(), 0);
    // A sample that belongs to no activity must not show up as one of "no activity".
    dao.addGPSDataToActivity(nullptr, nullptr, platform::Location{47, 8, 400, 5, 10, at(5)}, 9);

    // Null resets every total to zero, and the sample stored without an activity must not be
    // loaded.
    metrics.resetStatsWithIncompleteActivity(nullptr);
    EXPECT_EQ(metrics.statDistance(), 0);
    EXPECT_EQ(metrics.statTotalElapsedTime(), 0);
    EXPECT_EQ(metrics.statSteps(), 0);
    EXPECT_TRUE(metrics.locationRealtimeStats().allLocationDataOldestFirst().empty());
}

}  // namespace
