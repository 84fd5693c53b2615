#include "platform/paced_loop.h"

#include <chrono>
#include <thread>

namespace platform {

void runManualLoopPaced(ManualRunLoop& loop, std::optional<double> speed, TimeInterval step,
                        const std::function<bool()>& finished) {
    using RealClock = std::chrono::steady_clock;
    const auto realStart = RealClock::now();
    TimeInterval driven = 0;
    while (!finished()) {
        loop.fastForwardBy(step);
        driven += step;
        if (speed && *speed > 0) {
            // Paced against the start, so the waits do not add up to a drift.
            std::this_thread::sleep_until(realStart +
                                          std::chrono::duration_cast<RealClock::duration>(
                                              std::chrono::duration<double>(driven / *speed)));
        }
    }
}

}  // namespace platform
