/*
 * Stores the parts; only when the key is non-empty are they joined, with single spaces, into
 * fullString_.
 */
#include "dashboard/stats_strings.h"

#include <utility>

SMStatsStrings::SMStatsStrings(int statRef, std::string key, std::string label, std::string value,
                               std::string unit)
    : statRef_(statRef),
      key_(std::move(key)),
      label_(std::move(label)),
      value_(std::move(value)),
      unit_(std::move(unit)) {
    if (!key_.empty()) fullString_ = label_ + " " + value_ + " " + unit_;
}
