#pragma once

#include <optional>
#include <string>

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

// The time of day in the short style of `locale` (the device's when empty), e.g. "9:41 PM".
std::string shortTime(Date date, const std::string& locale = "");
// The date in the medium and the time in the short style of `locale`, e.g. "Dec 13, 2026, 9:41 PM".
std::string mediumDateShortTime(Date date, const std::string& locale = "");

}  // namespace platform::date_format
