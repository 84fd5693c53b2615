#pragma once

#include <functional>
#include <optional>

#include "platform/run_loop.h"

namespace platform {

// Drives a manual-time loop in a running program (a replayed recording, say) in steps of `step`
// seconds: `speed` times faster than real time, waiting between steps, or, without a speed, as
// fast as the machine allows. Returns once `finished()` is true, checked after every step.
// Tasks other threads post to the loop run within the next step.
void runManualLoopPaced(ManualRunLoop& loop, std::optional<double> speed, TimeInterval step,
                        const std::function<bool()>& finished);

}  // namespace platform
