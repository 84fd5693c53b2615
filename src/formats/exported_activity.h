#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/activity.h"
#include "platform/date.h"

namespace formats {

// One sample as the export formats write it: degrees, metres, the metres travelled to the next
// sample, and the seconds of the split that ends here (splits of the profile's unit only).
struct ExportedPoint {
    double latitude = 0;
    double longitude = 0;
    std::optional<double> altitude;  // none when the fix had none
    platform::Date time;
    double distance = 0;
    std::optional<double> splitDuration;
};

// What the GPX and TCX writers need of a stored activity, as plain values.
struct ExportedActivity {
    std::string label;
    std::string typeLabel;  // the activity type's label as stored
    platform::Date startTime;
    double duration = 0;  // moving seconds
    double burned = 0;    // kilocalories
    // One stretch per timed segment, in time order, each with its samples in time order.
    std::vector<std::vector<ExportedPoint>> stretches;

    std::size_t pointCount() const;
};

// Reads the activity and its segments, samples and splits from the calling thread's context.
// Samples that belong to no segment of the activity form a stretch of their own at the end.
ExportedActivity exportedActivity(const std::shared_ptr<SMActivity>& activity);

}  // namespace formats
