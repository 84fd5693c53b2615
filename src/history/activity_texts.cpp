/*
 * Builds the short texts of an activity: a typed name stripped of surrounding white space, a
 * distance in the chosen unit, and the history row's subtitle from type, distance and duration.
 */
#include "history/activity_texts.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "data/activity.h"
#include "data/activity_type.h"

namespace activity_texts {

std::string trimmedName(const std::string& typed) {
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    const auto first = std::find_if(typed.begin(), typed.end(), notSpace);
    const auto last = std::find_if(typed.rbegin(), typed.rend(), notSpace).base();
    // An all-space name leaves `first` at the end and `last` at the beginning, so this check
    // yields an empty string instead of an inverted range.
    return first < last ? std::string(first, last) : std::string();
}

double distanceInUnit(double kilometres, int distanceUnit) {
    return distanceUnit == 1 ? kilometres : kilometres * kMilesPerKilometre;
}

std::string historyRowSubLabel(const SMActivity& activity, int distanceUnit) {
    const auto type = activity.activityType();
    // Fractions of a second are dropped by the cast; 3725 s prints as 01:02:05, because precision
    // 2 pads each field with zeros.
    const auto seconds = static_cast<long>(activity.duration());
    char text[512];
    std::snprintf(
        text, sizeof text,
        distanceUnit == 1 ? "%s: %.2fkm %.2ld:%.2ld:%.2ld" : "%s: %.2fmi %.2ld:%.2ld:%.2ld",
        type ? type->label().value_or("").c_str() : "",
        distanceInUnit(activity.kmDistance(), distanceUnit), seconds / 3600, seconds / 60 % 60,
        seconds % 60);
    return text;
}

}  // namespace activity_texts
