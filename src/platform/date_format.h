#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/date.h"

// Dates as text with ICU patterns ("yyyy-MM-dd'T'HH:mm:ss"), in the device's time zone unless
// one is named. Any thread.
namespace platform::date_format {

// The device's time zone: the system's unless set here (an IANA name; empty restores the system's).
void setDeviceTimeZone(const std::string& name);
std::string deviceTimeZone();

std::string format(Date date, const std::string& pattern, const std::string& locale = "en_US",
                   const std::string& timeZone = "");

// Reads `text` leniently (as far as the pattern matches); nothing when it does not match at all.
std::optional<Date> parse(const std::string& text, const std::string& pattern,
                          const std::string& locale = "en_US", const std::string& timeZone = "");

// The calendar day of `date` as "yyyy-MM-dd" (2024-01-15).
std::string dayText(Date date, const std::string& timeZone = "");

// Reads a day written exactly as "yyyy-MM-dd" (years 1 to 9999); nothing for another form
// ("2024-1-15") or a day the calendar does not have ("2024-02-30").
std::optional<std::chrono::year_month_day> parseDay(std::string_view text);

// `date` moved to `day` at the same time of day on the zone's clock, so 8 pm stays 8 pm across a
// daylight-saving change. A time the zone skips that day is read with the offset before the
// change (2:30 becomes 3:30); a time it repeats is the later one.
Date onDay(Date date, std::chrono::year_month_day day, const std::string& timeZone = "");

// The time of day in the short style of `locale` (the device's when empty), e.g. "9:41 PM".
std::string shortTime(Date date, const std::string& locale = "");
// The date alone in the long style of `locale` (the device's when empty), e.g. "December 13, 2026".
std::string longDate(Date date, const std::string& locale = "", const std::string& timeZone = "");
// The date in the medium and the time in the short style of `locale`, e.g. "Dec 13, 2026, 9:41 PM".
std::string mediumDateShortTime(Date date, const std::string& locale = "");

}  // namespace platform::date_format
