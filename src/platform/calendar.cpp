/*
 * Builds a fresh ICU Gregorian calendar for each call, in the device time zone or the system
 * default when none is set, and puts the date on it in milliseconds. Each step changes fields on
 * that calendar and reads the time back, so ICU handles month lengths and daylight-saving shifts.
 * Any ICU failure returns the input date unchanged instead of an error.
 */
#include "platform/calendar.h"

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <memory>

#include "platform/date_format.h"

namespace platform::calendar {

namespace {

constexpr double kMillisecondsPerSecond = 1000.0;

// The caller owns the calendar, and the calendar takes ownership of the zone it is given.
std::unique_ptr<icu::GregorianCalendar> calendarAt(Date date) {
    const std::string zone = date_format::deviceTimeZone();
    icu::TimeZone* timeZone =
        zone.empty() ? icu::TimeZone::createDefault()
                     : icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone));
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = std::make_unique<icu::GregorianCalendar>(timeZone, status);
    if (U_FAILURE(status)) return nullptr;
    calendar->setTime(date.timeIntervalSince1970() * kMillisecondsPerSecond, status);
    return U_FAILURE(status) ? nullptr : std::move(calendar);
}

Date timeOf(icu::GregorianCalendar& calendar, Date fallback) {
    UErrorCode status = U_ZERO_ERROR;
    const UDate time = calendar.getTime(status);
    return U_FAILURE(status) ? fallback : Date(time / kMillisecondsPerSecond);
}

// Only the time-of-day fields are zeroed and the day stays, so the result is that day's 00:00 on
// the zone's clock.
void toMidnight(icu::GregorianCalendar& calendar) {
    calendar.set(UCAL_HOUR_OF_DAY, 0);
    calendar.set(UCAL_MINUTE, 0);
    calendar.set(UCAL_SECOND, 0);
    calendar.set(UCAL_MILLISECOND, 0);
}

Date adding(Date date, UCalendarDateFields field, int amount) {
    auto calendar = calendarAt(date);
    if (!calendar) return date;
    UErrorCode status = U_ZERO_ERROR;
    calendar->add(field, amount, status);
    return U_FAILURE(status) ? date : timeOf(*calendar, date);
}

}  // namespace

Date startOfWeek(Date date) {
    auto calendar = calendarAt(date);
    if (!calendar) return date;
    UErrorCode status = U_ZERO_ERROR;
    const int weekday = calendar->get(UCAL_DAY_OF_WEEK, status);  // 1 = Sunday
    if (U_FAILURE(status)) return date;
    toMidnight(*calendar);
    // Goes back by the days since Sunday: a Wednesday (weekday 4) goes back 3 days, and a Sunday
    // goes back 0.
    calendar->add(UCAL_DATE, -(weekday - UCAL_SUNDAY), status);
    return U_FAILURE(status) ? date : timeOf(*calendar, date);
}

Date startOfMonth(Date date) {
    auto calendar = calendarAt(date);
    if (!calendar) return date;
    toMidnight(*calendar);
    // Day 1 with the time zeroed gives the month's first midnight; if the time cannot be read
    // back, the input date is returned.
    calendar->set(UCAL_DATE, 1);
    return timeOf(*calendar, date);
}

Date addingDays(Date date, int days) {
    return adding(date, UCAL_DATE, days);
}

Date addingMonths(Date date, int months) {
    return adding(date, UCAL_MONTH, months);
}

}  // namespace platform::calendar
