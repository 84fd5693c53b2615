/*
 * Runs the system run loop around one asynchronous exchange until its finish callback or a time
 * limit stops it, and screens out the reachability pre-check warning that comes before an
 * exchange's real answer.
 */
#include "cli/service_loop.h"

#include <memory>

namespace cli {

bool runUntil(platform::Environment& environment,
              const std::function<void(const std::function<void()>& finish)>& start,
              double seconds) {
    auto* loop = dynamic_cast<platform::SystemRunLoop*>(environment.runLoop.get());
    if (loop == nullptr) return false;
    // Shared with the finish callback, and only that callback sets it, so a stop by the timer
    // leaves it false.
    auto finished = std::make_shared<bool>(false);
    const auto guard =
        loop->scheduleTimer(seconds, false, [loop](platform::Timer&) { loop->stop(); });
    loop->post([&start, loop, finished] {
        start([loop, finished] {
            *finished = true;
            loop->stop();
        });
    });
    loop->run();
    guard->invalidate();
    return *finished;
}

bool reportReachabilityWarning(const SoapOutcome& outcome, std::ostream& err) {
    if (!isReachabilityWarning(outcome)) return false;
    err << "quenta: " << std::get<platform::Error>(outcome).description << "; trying anyway\n";
    return true;
}

}  // namespace cli
