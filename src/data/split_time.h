#pragma once

#include <cstdint>

// A stored split's values without its record (see SMSplits), for comparing the splits of many
// activities at once.
struct SMSplitTime {
    std::int64_t distance = 0;      // the ordinal
    std::int64_t distanceUnit = 0;  // 1 kilometre, 0 mile
    std::int64_t duration = 0;      // whole seconds
    bool deleted = false;
};
