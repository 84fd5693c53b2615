/*
 * Turns a stored activity into the plain values the GPX and TCX writers take. exportedActivity
 * copies the summary fields, orders the activity's timed segments by start time and gives each an
 * empty stretch. It then walks the samples in the order the DAO returns them, putting each into
 * its segment's stretch and attaching the duration of any split that ends at it, which splitEnds
 * maps by sample record ID. Samples whose segment is unknown are gathered into a last stretch, and
 * empty stretches are dropped, so an activity without samples yields no stretches at all.
 */
#include "formats/exported_activity.h"

#include <algorithm>
#include <map>

#include "data/activity_dao.h"
#include "data/activity_type.h"
#include "data/unit.h"
#include "recording/activity_splits.h"

namespace formats {

namespace {

// Copies one stored sample; a sample with no capture time gets a default-constructed Date, so
// every sample still yields a point.
ExportedPoint exportedPoint(const SMGPSData& sample) {
    ExportedPoint point;
    point.latitude = sample.latitude();
    point.longitude = sample.longitude();
    // A fix without an altitude has no vertical accuracy.
    if (sample.verticalAccuracy() >= 0) point.altitude = sample.altitude();
    point.time = sample.timecaptured().value_or(platform::Date());
    point.distance = sample.distance();
    return point;
}

// Split durations by the record ID of the sample each ends at, for the profile's unit.
std::map<std::int64_t, double> splitEnds(SMActivityDAO& dao,
                                         const std::shared_ptr<SMActivity>& activity) {
    // Unit 1 selects the kilometre splits and any other unit the mile splits; splits of the other
    // unit are skipped in the loop below.
    const int unit = SMUnit::getCurrentDistanceUnit() == 1 ? SMActivitySplits::kKilometreSplit
                                                           : SMActivitySplits::kMileSplit;
    std::map<std::int64_t, double> ends;
    for (const auto& split : dao.getOrderedSMSplitsWithActivity(activity, true)) {
        if (split->distanceUnit() != unit) continue;
        // Splits without an end sample are dropped, and two splits ending at the same sample have
        // their durations added, e.g. 290 and 310 seconds give 600.
        if (const auto sample = split->GPSData())
            ends[sample->objectID()] += static_cast<double>(split->duration());
    }
    return ends;
}

}  // namespace

std::size_t ExportedActivity::pointCount() const {
    std::size_t count = 0;
    for (const auto& stretch : stretches) count += stretch.size();
    return count;
}

ExportedActivity exportedActivity(const std::shared_ptr<SMActivity>& activity) {
    SMActivityDAO dao;
    ExportedActivity exported;
    exported.label = activity->label().value_or("");
    if (const auto type = activity->activityType()) exported.typeLabel = type->label().value_or("");
    exported.startTime = activity->startTime().value_or(platform::Date());
    exported.duration = activity->duration();
    exported.burned = activity->burned();

    // stable_sort keeps the stored order of segments with equal start times; a segment without a
    // start time sorts as a default Date.
    auto segments = activity->timedSegments();
    std::stable_sort(segments.begin(), segments.end(), [](const auto& a, const auto& b) {
        return a->startTime().value_or(platform::Date()) <
               b->startTime().value_or(platform::Date());
    });
    // Maps segment record ID to stretch index; the indices follow the sorted order, so stretches
    // come out in time order.
    std::map<std::int64_t, std::size_t> stretchOfSegment;
    for (const auto& segment : segments) {
        stretchOfSegment[segment->objectID()] = exported.stretches.size();
        exported.stretches.emplace_back();
    }
    std::vector<ExportedPoint> unsegmented;
    const auto ends = splitEnds(dao, activity);
    for (const auto& sample : dao.getOrderGPSDataForActivity(activity, true)) {
        auto point = exportedPoint(*sample);
        if (const auto end = ends.find(sample->objectID()); end != ends.end())
            point.splitDuration = end->second;
        // A sample with no segment, or with a segment that is not one of this activity's, goes to
        // the unsegmented stretch.
        const auto segment = sample->timedSegment();
        const auto stretch =
            segment ? stretchOfSegment.find(segment->objectID()) : stretchOfSegment.end();
        if (stretch == stretchOfSegment.end()) {
            unsegmented.push_back(point);
        } else {
            exported.stretches[stretch->second].push_back(point);
        }
    }
    // The unsegmented stretch goes after every segment's stretch; erase_if then drops segments
    // that got no sample, e.g. three segments with samples only in the first and third give two
    // stretches.
    if (!unsegmented.empty()) exported.stretches.push_back(std::move(unsegmented));
    std::erase_if(exported.stretches, [](const auto& stretch) { return stretch.empty(); });
    return exported;
}

}  // namespace formats
