/*
 * Formats an activity as one line: its type label, distance and h:m:s duration.
 */
#include "dashboard/activity_summary_line.h"

#include <cstdio>

#include "data/activity.h"
#include "data/activity_type.h"
#include "data/unit.h"

namespace {

constexpr double kMilesPerKilometre = 0.621371192;

}  // namespace

std::string activitySummaryLine(const SMActivity& activity) {
    const auto type = activity.activityType();
    const bool kilometres = SMUnit::getCurrentDistanceUnit() != 0;
    const double distance = activity.kmDistance() * (kilometres ? 1.0 : kMilesPerKilometre);
    const auto seconds = static_cast<long>(activity.duration());
    char text[256];
    // Example: 3723 s gives 01:02:03, and 5.2 km shows as 3.23mi when the unit is miles; a missing
    // type leaves the label empty.
    std::snprintf(text, sizeof text, "%s: %.2f%s %.2ld:%.2ld:%.2ld",
                  type ? type->label().value_or("").c_str() : "", distance,
                  kilometres ? "km" : "mi", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}
