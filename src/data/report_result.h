#pragma once

#include <cstdint>
#include <string>

// One bucket of a period report: whole seconds, kilometres, metres climbed, kilocalories, the
// average pace, steps and the label of the bucket on the chart's x axis. Not stored.
struct SMReportResult {
    std::int64_t duration = 0;
    float kmdistance = 0;
    float metersclimbed = 0;
    float caloriesBurned = 0;
    float averagePace = 0;
    std::int64_t steps = 0;
    std::string xaxislabel;
};
