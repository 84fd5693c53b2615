#pragma once

#include <memory>

#include "data/activity_configuration.h"
#include "data/workout.h"
#include "platform/ui/view_controller.h"

// The end of every workout choice: the configuration being prepared takes `workout` (none for a
// free recording) and the recording screen for it opens over `from`.
void openRecordingScreen(platform::ui::ViewController& from, SMActivityConfiguration& config,
                         std::shared_ptr<SMWorkout> workout);
