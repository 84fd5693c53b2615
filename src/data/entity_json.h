#pragma once

#include <optional>
#include <string>

#include "platform/date.h"

// Dates in the entities' JSON form (the forms themselves are ManagedObject members). Pure
// functions; any thread.
namespace data {

// Dates are UTC text with milliseconds, "2010-05-01T12:00:00.000Z" (rounded to the nearest
// millisecond). Nothing for a date too far from 1970 to write as a four-digit year.
std::optional<std::string> formatJsonDate(platform::Date date);
// Reads that form back; also accepts it without milliseconds and with a "+hh:mm", "+hhmm" or
// "-0000" zone instead of "Z". Nothing for any other text, nor for a date that could not be
// written again.
std::optional<platform::Date> parseJsonDate(const std::string& text);

}  // namespace data
