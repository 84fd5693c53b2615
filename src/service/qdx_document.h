#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/date.h"

// The workout document (QDX) the training-log service imports, written as one line of XML text
// from fixed templates. Every inserted value is a number, a date, a fixed word or the device
// identifier. Pure; any thread.
struct QDXSegment {
    std::optional<platform::Date> startTime;
    std::optional<platform::Date> endTime;
};

struct QDXSample {
    std::optional<platform::Date> timecaptured;
    double latitude = 0;
    double longitude = 0;
};

struct QDXActivity {
    std::string activityTypeLabel;
    platform::Date startTime;
    double duration = 0;   // seconds
    float kmDistance = 0;  // kilometres
    int steps = 0;
    std::vector<QDXSegment> segments;  // any order; written by ascending start time
    std::vector<QDXSample> samples;    // ascending capture time
};

inline constexpr const char* kQDXNamespace = "http://www.veltrano.com/QDX/1/0";
inline constexpr const char* kPedometerEditionKey = "isPedoVersion";

// "Walk", "Run", "Bike" or "Other" for an activity type label, in any letter case.
std::string qdxSportType(const std::string& label);

// The whole document. The pedometer edition writes the step count and no samples.
std::string buildQDXDocument(const QDXActivity& activity, const std::string& deviceIdentifier,
                             bool pedometerEdition);

// One sample element with its offset from `origin`; nothing when the offset is not positive.
std::optional<std::string> buildQDXSample(const QDXSample& sample, platform::Date origin);
