#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/date.h"

namespace platform {

// Reads an ISO 8601 date and time as XML and JSON carry them: "2017-07-29T14:46:35.000Z",
// "2017-07-29T16:46:35+02:00", fractions of a second kept. A time without a zone is read as UTC.
// Nothing when the text is not such a time or names an impossible one.
std::optional<Date> parseIso8601(std::string_view text);

// "2017-07-29T14:46:35.250Z": the date in UTC to the millisecond.
std::string formatIso8601(Date date);

// The date in seconds since 1970 of a day and time in UTC; the parts must already be in range.
TimeInterval secondsSince1970(int year, unsigned month, unsigned day, double secondsOfDay);

}  // namespace platform
