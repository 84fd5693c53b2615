/*
 * Checks the calendar-day helpers. parseDay accepts only four-digit-year, two-digit month and day
 * text that names a real date. dayText gives the day an instant falls on in a named zone. onDay
 * moves an instant to another day and keeps its local clock time, across daylight-saving changes
 * too.
 */
#include "platform/date_format.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono;
using platform::Date;
namespace date_format = platform::date_format;

constexpr const char* kNewYork = "America/New_York";

TEST(DateFormatDayTest, ADayIsReadOnlyInItsExactFormAndWhenTheCalendarHasIt) {
    EXPECT_EQ(date_format::parseDay("2024-02-29"), year{2024} / February / 29);
    EXPECT_EQ(date_format::parseDay("0001-01-01"), year{1} / January / 1);
    // Each text breaks one rule: no 29 February in 2023, no 31 April, a zero month or day, short
    // fields, another separator, trailing text, year zero, a sign, or nothing at all.
    for (const char* text :
         {"2023-02-29", "2024-04-31", "2024-00-01", "2024-01-00", "2024-1-05", "24-01-05",
          "2024/01/05", "2024-01-05 ", "2024-01-05T10:00", "0000-01-01", "-024-01-05", ""}) {
        EXPECT_EQ(date_format::parseDay(text), std::nullopt) << text;
    }
}

TEST(DateFormatDayTest, TheDayOfADateIsTheZonesDay) {
    const Date lateEvening(1'705'366'800);  // 2024-01-16 01:00 UTC
    EXPECT_EQ(date_format::dayText(lateEvening, "UTC"), "2024-01-16");
    EXPECT_EQ(date_format::dayText(lateEvening, kNewYork), "2024-01-15");
}

TEST(DateFormatDayTest, MovingToAnotherDayKeepsTheClockTimeAndTheFraction) {
    struct Case {
        double from;
        year_month_day day;
        double to;
        const char* what;
    };
    const Case cases[] = {
        {1'705'320'000.25, year{2024} / January / 20, 1'705'752'000.25,
         "7 am and a quarter second"},
        {1'705'320'000.25, year{2024} / January / 10, 1'704'888'000.25, "back to an earlier day"},
        {1'709'969'400, year{2024} / March / 10, 1'710'055'800, "2:30 is skipped: 3:30 EDT"},
        {1'730'525'400, year{2024} / November / 3, 1'730'615'400, "1:30 twice: the later, EST"},
    };
    // The March result lies exactly 86400 seconds after its start and the November one 90000,
    // since the skipped or repeated hour changes the zone's offset from UTC.
    for (const auto& c : cases) {
        EXPECT_EQ(date_format::onDay(Date(c.from), c.day, kNewYork).timeIntervalSince1970(), c.to)
            << c.what;
    }
}

}  // namespace
