#pragma once

#include <cstdint>
#include <string>

#include "data/activity_configuration.h"
#include "platform/ui/view_controller.h"

// Stores a distance or time goal as a new workout labelled "<kind> <goal>" (the kind's wording
// under `kindKey`), puts it into the configuration and opens the recording screen over `from`.
// A goal of nothing would end the recording as soon as it starts, so a value of 0 or less is
// refused with an alert and nothing is stored. Returns whether the recording screen opened.
bool startGoalWorkout(platform::ui::ViewController& from, SMActivityConfiguration& config,
                      const char* kindKey, const std::string& goalText, std::int64_t goalType,
                      double value);
