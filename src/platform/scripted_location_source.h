#pragma once

#include <string>

#include "platform/location_service.h"

namespace platform {

// The positioning source of tests: the test says which fix or failure comes next, and it is
// delivered at once, on the calling (main) thread, through the same filters as any source.
// While updates are stopped nothing the script sends is delivered.
class ScriptedLocationSource final : public LocationService {
  public:
    static std::shared_ptr<ScriptedLocationSource> make() {
        return std::shared_ptr<ScriptedLocationSource>(new ScriptedLocationSource());
    }

    void sendLocation(const Location& location) { deliverLocation(location); }
    void sendError(long code, const std::string& description) {
        deliverError(Error{kLocationErrorDomain, code, description});
    }

    // How often updates were started and stopped, for tests of whoever drives the service.
    int startCount() const { return startCount_; }
    int stopCount() const { return stopCount_; }

    std::string description() const override { return "scripted"; }

  private:
    ScriptedLocationSource() = default;
    void beginUpdates() override { ++startCount_; }
    void endUpdates() override { ++stopCount_; }

    int startCount_ = 0;
    int stopCount_ = 0;
};

}  // namespace platform
