#pragma once

#include <memory>

#include "data/activity.h"
#include "data/profile.h"

namespace testing_support {

// Stores the recorded run of tests/fixtures/service/recorded_run.json for `profile`, as the
// recorder stores one: a complete activity with its segments and samples.
std::shared_ptr<SMActivity> storeRecordedRun(const std::shared_ptr<SMProfile>& profile);

// How many samples the recorded run has.
std::size_t recordedRunSampleCount();

}  // namespace testing_support
