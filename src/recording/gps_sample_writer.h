#pragma once

#include <memory>
#include <optional>

#include "platform/location.h"

class SMActivity;
class SMTimedSegment;

// Where the position intake stores a sample: the activity store's data access, or a stand-in.
// Same shape as the activity data access operation it stands for. Main thread only.
class SMGPSSampleWriter {
  public:
    virtual ~SMGPSSampleWriter() = default;
    // A new sample of the activity and segment from the fix, `distance` metres to the next fix.
    virtual void addGPSDataToActivity(const std::shared_ptr<SMActivity>& activity,
                                      const std::shared_ptr<SMTimedSegment>& timedSegment,
                                      const std::optional<platform::Location>& gpsLocationData,
                                      double distance) = 0;
};
