#pragma once

#include "platform/date.h"

// Gregorian calendar arithmetic in the device's time zone (platform/date_format.h). Steps keep
// the time of day on the zone's clock, so a week across a daylight-saving change is not 168
// hours. Any thread.
namespace platform::calendar {

// 00:00 of the Sunday of the date's week, whatever the locale's first weekday.
Date startOfWeek(Date date);
// 00:00 of the first day of the date's month.
Date startOfMonth(Date date);
Date addingDays(Date date, int days);
// The same day of another month, or that month's last day when it is shorter.
Date addingMonths(Date date, int months);

}  // namespace platform::calendar
