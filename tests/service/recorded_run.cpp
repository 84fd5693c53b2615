/*
 * Builds a stored activity from the recorded run fixture, for tests that need realistic data. It
 * parses the JSON, then creates an activity type and an activity through SMActivityDAO and adds
 * the timed segments. It then attaches each sample to the segment whose time span contains it, and
 * saves once at the end. Fixture times for segments and samples are offsets added to the run's
 * start time.
 */
#include "recorded_run.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "data/activity_dao.h"
#include "local_http_server.h"

namespace testing_support {

namespace {

// Parsed again on every call; nothing is cached between calls.
nlohmann::json recordedRun() {
    return nlohmann::json::parse(fixture("service/recorded_run.json"));
}

}  // namespace

std::shared_ptr<SMActivity> storeRecordedRun(const std::shared_ptr<SMProfile>& profile) {
    const auto run = recordedRun();
    SMActivityDAO dao;
    auto type = dao.createActivityTypeWithProfile(profile);
    type->setLabel(run["activityType"].get<std::string>());
    const platform::Date start(run["startTime"].get<double>());
    auto stored = dao.addActivityWithStartTime(start, type);
    stored->setDuration(run["duration"].get<double>());
    stored->setKmDistance(run["kmDistance"].get<double>());
    stored->setState(4);
    for (const auto& segment : run["segments"]) {
        auto timed = dao.addTimedSegmentWithStartTime(
            start.dateByAddingTimeInterval(segment["start"]), stored);
        timed->setEndTime(start.dateByAddingTimeInterval(segment["end"]));
    }
    // Read back only after the segment loop, so the list holds every segment just added, each with
    // its end time set.
    const auto segments = stored->timedSegments();
    for (const auto& sample : run["samples"]) {
        const platform::Date at = start.dateByAddingTimeInterval(sample["t"].get<double>());
        // Both bounds are inclusive, so a sample exactly on the boundary between two segments goes
        // to whichever one comes first in this list.
        const auto& segment = *std::find_if(segments.begin(), segments.end(), [&](const auto& s) {
            return *s->startTime() <= at && at <= *s->endTime();
        });
        dao.addGPSDataToActivity(
            stored, segment,
            platform::Location{sample["lat"], sample["lon"], sample["alt"], 5, 5, at}, 0);
    }
    dao.saveUpdates();
    return stored;
}

std::size_t recordedRunSampleCount() {
    return recordedRun()["samples"].size();
}

}  // namespace testing_support
