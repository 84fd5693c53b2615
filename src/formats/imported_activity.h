#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/activity.h"
#include "data/activity_type.h"
#include "formats/track_intake.h"

namespace formats {

// Makes the finished activity (state 4) of one imported track in the calling thread's store
// context, without saving it: a timed segment per stretch, closed at its last fix; a sample per
// fix; and the summary and the kilometre and mile splits of the current profile's units,
// computed by the recorder's own code as if the fixes had come in live: each fix's arrival
// stores the one before it and runs a statistics pass at its time, and each stretch ends with a
// pass one statistics tick after its last fix. The start is the first fix's time; the label is
// `label`, or the start as a recording labels it when `label` is empty; the activity belongs
// to the current profile and is not shared. `stretches` must hold at least one fix, in time
// order. `fixDone` (may be empty) is told after each fix.
std::shared_ptr<SMActivity> buildImportedActivity(
    const std::vector<std::vector<IntakeSample>>& stretches,
    const std::shared_ptr<SMActivityType>& activityType, const std::string& label,
    const std::function<void()>& fixDone);

}  // namespace formats
