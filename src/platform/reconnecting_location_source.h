#pragma once

#include <cstdint>

#include "platform/backoff.h"
#include "platform/location_service.h"
#include "platform/worker_thread.h"

namespace platform {

// A source that reads a device or a daemon on a worker thread while updates run, and that keeps
// trying when it cannot reach it: a failure is delivered (and logged) once per outage, and the
// next attempt follows after a growing delay, which starts over once the source is back.
// Subclasses stop the worker (`stopWorker()`) in their destructors, before their members go.
class ReconnectingLocationSource : public LocationService {
  protected:
    ReconnectingLocationSource(double initialRetryDelay, double maximumRetryDelay)
        : backoff_(initialRetryDelay, maximumRetryDelay) {}

    // Reaches the source and reads it until it fails or the thread is asked to stop: returns
    // true when stopped, false (with what went wrong in `failure`) when it failed. Calls
    // `connectionEstablished()` once the source answers. Worker thread.
    virtual bool readFromSource(WorkerThread& thread, std::uint64_t generation, Error& failure) = 0;
    void connectionEstablished();
    void stopWorker() { worker_.stop(); }

  private:
    void beginUpdates() final;
    void endUpdates() final { worker_.stop(); }
    void run(WorkerThread& thread, std::uint64_t generation);

    WorkerThread worker_;
    // Used by the worker thread only.
    Backoff backoff_;
    bool outageReported_ = false;
};

}  // namespace platform
