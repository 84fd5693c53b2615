/*
 * Tests SMReportLogicV2 in two parts: the period arithmetic in a daylight-saving zone, and the
 * weekly and monthly reports built from activities added through the HistoryTest fixture.
 * ReportCalendarTest checks the period start, the previous period and the next period for each
 * sample date. ReportLogicTest sets the fixture clock with now() before building, because each
 * report counts its periods back from that time. It flattens each series into labels and distances
 * so they can be compared. The cases cover summing by type label, deleted types and deleted
 * activities, the trimming of leading periods, and empty results.
 */
#include <gtest/gtest.h>

#include "history/report_logic_v2.h"
#include "history_fixture.h"

namespace {

using history_test::Figures;
using history_test::HistoryTest;

// New York keeps daylight saving time, so calendar steps and plain hours part there.
class ReportCalendarTest : public HistoryTest {
  protected:
    // The dates passed to at() and the strings compared with local() are wall-clock times in this
    // zone, so an hour lost to the clock change is visible in the results.
    ReportCalendarTest() : HistoryTest("America/New_York") {}
};

TEST_F(ReportCalendarTest, PeriodStartsAndSteps) {
    // Each case gives a local date and a period kind, then the expected local strings for the
    // period start, the previous step and the next step.
    struct Case {
        std::string date;
        int kind;
        std::string start;
        std::string previous;
        std::string next;
    };
    // Kind 0 starts at Sunday midnight on or before the date and steps the same wall-clock time by
    // seven days: Wed 2026-03-11 15:20 gives start 03-08, previous 03-04 15:20 and next 03-18
    // 15:20. Kind 1 starts on the 1st and steps by calendar months, so Jan 31 goes to Feb 28. Kind
    // 7 returns the date unchanged in all three calls.
    const std::vector<Case> cases = {
        // Wednesday: the Sunday before, whatever the locale's first weekday.
        {"2026-03-11 15:20:00", 0, "2026-03-08 00:00:00", "2026-03-04 15:20:00",
         "2026-03-18 15:20:00"},
        {"2026-03-08 00:00:00", 0, "2026-03-08 00:00:00", "2026-03-01 00:00:00",
         "2026-03-15 00:00:00"},
        {"2026-03-07 23:59:59", 0, "2026-03-01 00:00:00", "2026-02-28 23:59:59",
         "2026-03-14 23:59:59"},
        // Across the year's end and a month shorter than the day.
        {"2027-01-02 10:00:00", 0, "2026-12-27 00:00:00", "2026-12-26 10:00:00",
         "2027-01-09 10:00:00"},
        {"2026-03-15 12:00:00", 1, "2026-03-01 00:00:00", "2026-02-15 12:00:00",
         "2026-04-15 12:00:00"},
        {"2026-01-31 08:00:00", 1, "2026-01-01 00:00:00", "2025-12-31 08:00:00",
         "2026-02-28 08:00:00"},
        {"2026-03-15 12:00:00", 7, "2026-03-15 12:00:00", "2026-03-15 12:00:00",
         "2026-03-15 12:00:00"},
    };
    // Streaming c.date into each expectation names the failing case in the test output.
    for (const auto& c : cases) {
        const auto date = at(c.date);
        EXPECT_EQ(local(SMReportLogicV2::getTimeSegmentForDate(date, c.kind)), c.start) << c.date;
        EXPECT_EQ(local(SMReportLogicV2::previousTimeSegment(date, c.kind)), c.previous) << c.date;
        EXPECT_EQ(local(SMReportLogicV2::nextTimeSegment(date, c.kind)), c.next) << c.date;
    }
    // The week that holds the change to summer time has 167 hours.
    const auto sunday = at("2026-03-08 00:00:00");
    // Sunday midnight to the next Sunday midnight is 168 wall-clock hours, but the clocks spring
    // forward inside that week. The elapsed time is therefore 167 × 3600 = 601200 s. Stepping by a
    // plain 168 hours would land at 01:00 instead.
    EXPECT_EQ(SMReportLogicV2::nextTimeSegment(sunday, 0).timeIntervalSinceDate(sunday),
              167 * 3600);
}

// now() moves the fixture clock that the report logic reads. labels() and distances() pick one
// field from each period, in series order.
class ReportLogicTest : public HistoryTest {
  protected:
    void now(const std::string& localTime) { environment.clock().setNow(at(localTime)); }
    static std::vector<std::string> labels(const SMReportSeries& series) {
        std::vector<std::string> result;
        for (const auto& period : series.results) result.push_back(period.xaxislabel);
        return result;
    }
    static std::vector<float> distances(const SMReportSeries& series) {
        std::vector<float> result;
        for (const auto& period : series.results) result.push_back(period.kmdistance);
        return result;
    }
};

// Only weeks from the first week with distance onward appear. The Saturday 23:59:59 activity
// belongs to the week of Mar 01, and the Sunday 00:00:00 activity belongs to the week of Mar 08.
TEST_F(ReportLogicTest, WeeksStartOnSundayAndOnlyWeeksFromTheFirstDistanceShow) {
    auto running = addType("Running");
    now("2026-03-11 09:00:00");  // a Wednesday
    addActivity(running, at("2026-03-08 00:00:00"), {.km = 5});
    addActivity(running, at("2026-03-07 23:59:59"), {.km = 3});
    addActivity(running, at("2026-03-01 10:00:00"), {.km = 2});

    // The clock is on Wed Mar 11, so the report ends with the week of Mar 08.
    const auto report = SMReportLogicV2().buildWeeklyReport();
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(report[0].label, "Running");
    EXPECT_EQ(labels(report[0]), (std::vector<std::string>{"Mar 01", "Mar 08"}));
    // The week of Mar 01 holds 2 + 3 = 5 km, and the week of Mar 08 holds the single 5 km
    // activity.
    EXPECT_EQ(distances(report[0]), (std::vector<float>{5, 5}));
}

// A monthly report covers six months ending with the month of now(): October 2025 through March
// 2026. Months with no activity show 0 instead of disappearing.
TEST_F(ReportLogicTest, MonthsOfTheLastHalfYearIgnoreWhatNoPeriodHolds) {
    auto cycling = addType("Cycling");
    now("2026-03-15 12:00:00");
    addActivity(cycling, at("2025-09-20 08:00:00"), {.km = 40});  // fetched, but in no period
    addActivity(cycling, at("2025-10-01 00:00:00"), {.km = 20});
    addActivity(cycling, at("2026-03-15 07:00:00"), {.km = 30});

    const auto report = SMReportLogicV2().buildMonthlyReport();
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(labels(report[0]),
              (std::vector<std::string>{"Oct", "Nov", "Dec", "Jan", "Feb", "Mar"}));
    // Oct gets 20 km from the activity at Oct 1 00:00, and Mar gets 30 km. The 40 km from
    // September lies before the first period, so it counts nowhere.
    EXPECT_EQ(distances(report[0]), (std::vector<float>{20, 0, 0, 0, 0, 30}));
}

TEST_F(ReportLogicTest, SumsPerTypeAndPeriod) {
    auto running = addType("Running");
    auto walking = addType("Walking");
    // The second argument true creates the type as deleted, which is why the report later leaves
    // it out.
    auto oldType = addType("Rowing", true);
    // A second type with the label "Running" merges into the first entry, so its values add to the
    // same periods.
    auto twin = addType("Running");  // the same label shares one entry
    now("2026-03-11 09:00:00");
    addActivity(
        running, at("2026-03-09 07:00:00"),
        {.km = 5.5, .seconds = 1800.9, .burned = 400, .steps = 10, .climbed = 12, .avgPace = 300});
    addActivity(
        twin, at("2026-03-10 07:00:00"),
        {.km = 4.5, .seconds = 1500, .burned = 350.5, .steps = 5, .climbed = 8, .avgPace = 330});
    addActivity(walking, at("2026-03-10 18:00:00"), {.km = 0, .burned = 90});
    addActivity(oldType, at("2026-03-10 19:00:00"), {.km = 8});
    // This 100 km activity is marked deleted and saved, so it must not show up in the week's 10
    // km.
    auto gone = addActivity(running, at("2026-03-10 20:00:00"), {.km = 100});
    gone->setDeleted(true);
    // Saving persists the deleted flag before the report reads the store.
    SMActivityDAO().saveUpdates();

    const auto report = SMReportLogicV2().buildWeeklyReport();
    ASSERT_EQ(report.size(), 2u) << "deleted types are not shown";
    EXPECT_EQ(report[0].label, "Running");
    EXPECT_EQ(report[1].label, "Walking");
    ASSERT_EQ(report[0].results.size(), 1u);
    const auto& run = report[0].results[0];
    EXPECT_EQ(run.xaxislabel, "Mar 08");
    EXPECT_FLOAT_EQ(run.kmdistance, 10);
    EXPECT_EQ(run.duration, 3300) << "whole seconds of each activity";
    EXPECT_FLOAT_EQ(run.caloriesBurned, 750.5);
    EXPECT_EQ(run.steps, 15);
    EXPECT_FLOAT_EQ(run.metersclimbed, 20);
    EXPECT_FLOAT_EQ(run.averagePace, 315) << "the mean of the activities' paces";
    const auto& walk = report[1].results[0];
    EXPECT_FLOAT_EQ(walk.kmdistance, 0);
    EXPECT_FLOAT_EQ(walk.caloriesBurned, 90);
    // Walking has a period but no distance, and its average pace is 0 rather than a division by
    // zero.
    EXPECT_FLOAT_EQ(walk.averagePace, 0);
}

// The first distance is the 1 km on Feb 23 of a deleted type, in the week of Feb 22. The week of
// Feb 15 has calories and steps but no distance, so it is trimmed. The week of Mar 01 has 0 km but
// comes after the first distance, so it stays.
TEST_F(ReportLogicTest, PeriodsWithoutDistanceBeforeTheFirstDistanceAreTrimmedForEveryReport) {
    auto running = addType("Running");
    auto hidden = addType("Old", true);
    now("2026-03-11 09:00:00");
    addActivity(running, at("2026-02-16 07:00:00"), {.km = 0, .burned = 500, .steps = 900});
    addActivity(running, at("2026-03-02 07:00:00"), {.km = 0, .burned = 200});
    addActivity(hidden, at("2026-02-23 07:00:00"), {.km = 1});

    const auto report = SMReportLogicV2().buildWeeklyReport();
    ASSERT_EQ(report.size(), 1u);
    // A deleted type's distance still counts as the first distance.
    EXPECT_EQ(labels(report[0]), (std::vector<std::string>{"Feb 22", "Mar 01", "Mar 08"}));
    // results[1] is the week of Mar 01, whose only activity burned 200.
    EXPECT_FLOAT_EQ(report[0].results[1].caloriesBurned, 200);
}

// Three empty cases: with no types the report is empty; with types but no distance each type has
// an entry with no periods; with no profile the report is empty again.
TEST_F(ReportLogicTest, EmptyResults) {
    now("2026-03-11 09:00:00");
    EXPECT_TRUE(SMReportLogicV2().buildWeeklyReport().empty()) << "no activity types";

    auto running = addType("Running");
    addType("Cycling");
    addActivity(running, at("2026-03-09 07:00:00"), {.km = 0, .burned = 100});
    const auto report = SMReportLogicV2().buildMonthlyReport();
    ASSERT_EQ(report.size(), 2u);
    EXPECT_TRUE(report[0].results.empty());
    EXPECT_TRUE(report[1].results.empty());

    // Both the stored profile choice and the fixture's profile itself are removed before the last
    // build.
    environment.environment().defaults->removeObject(SMProfileDAO::kSelectedProfileKey);
    SMProfileDAO().hardDeleteProfile(profile);
    EXPECT_TRUE(SMReportLogicV2().buildWeeklyReport().empty()) << "no profile";
}

}  // namespace
