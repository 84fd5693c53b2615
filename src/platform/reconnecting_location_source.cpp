/*
 * Runs one worker per span of updates that reads the source, reports an outage once and retries
 * after delays taken from the backoff.
 */
#include "platform/reconnecting_location_source.h"

#include "platform/log.h"

namespace platform {

void ReconnectingLocationSource::beginUpdates() {
    // Taken now, so everything this worker posts is tagged with the span of updates it serves.
    const auto generation = updateGeneration();
    worker_.start([this, generation](WorkerThread& thread) { run(thread, generation); });
}

void ReconnectingLocationSource::connectionEstablished() {
    if (outageReported_) log(description() + " is back");
    outageReported_ = false;
    backoff_.reset();
}

void ReconnectingLocationSource::run(WorkerThread& thread, std::uint64_t generation) {
    backoff_.reset();
    outageReported_ = false;
    while (!thread.stopRequested()) {
        // Stays the location-unknown error unless readFromSource fills it in.
        Error failure{kLocationErrorDomain, kLocationErrorLocationUnknown, {}};
        if (readFromSource(thread, generation, failure)) return;
        if (!outageReported_) {
            outageReported_ = true;
            log(failure.description);
            postError(generation, failure);
        }
        if (!thread.pause(backoff_.nextDelay())) return;
    }
}

}  // namespace platform
