#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "data/activity.h"
#include "data/activity_configuration.h"
#include "data/activity_dao.h"
#include "data/timed_segment.h"
#include "platform/location.h"

// The shared state of one recording that every live calculator reads: the units (read once, at
// creation, from the current profile), the activity and its open timed segment, the chosen
// configuration, the last two position fixes and the recorder's state code. It keeps the
// activity, segment and configuration alive. Main thread only; the records belong to the main
// thread's object-store context.
class SMRealTimeContext {
  public:
    explicit SMRealTimeContext(SMActivityConfiguration config);

    // A new activity: its first segment and the fix it starts at; forgets the previous fix.
    void loadWithActivity(std::shared_ptr<SMActivity> activity,
                          std::shared_ptr<SMTimedSegment> firstTimedSegment,
                          std::optional<platform::Location> startLocation);
    // A newer fix (the old one becomes the previous fix) and the segment it belongs to.
    void updateWithTimedSegment(std::shared_ptr<SMTimedSegment> timedSegment,
                                std::optional<platform::Location> currentLocation);
    void updateActivityState(std::int64_t state) { currentActivityState_ = state; }

    // Distance unit: 1 kilometres, 0 miles. Altitude unit: 0 metres, 1 feet.
    int currentUnit() const { return currentUnit_; }
    int currentAltitudeUnit() const { return currentAltitudeUnit_; }
    SMActivityDAO& activityDAO() { return activityDAO_; }
    const std::shared_ptr<SMActivity>& currentActivity() const { return currentActivity_; }
    const std::shared_ptr<SMTimedSegment>& currentTimeSegment() const {
        return currentTimeSegment_;
    }
    const SMActivityConfiguration& currentActivityConfig() const { return currentActivityConfig_; }
    const std::optional<platform::Location>& currentLocation() const { return currentLocation_; }
    void setCurrentLocation(std::optional<platform::Location> value) { currentLocation_ = value; }
    const std::optional<platform::Location>& previousLocation() const { return previousLocation_; }
    void setPreviousLocation(std::optional<platform::Location> value) { previousLocation_ = value; }
    std::int64_t currentActivityState() const { return currentActivityState_; }
    bool isRecording() const { return currentActivityState_ == SMActivity::kStateRecording; }

  private:
    const int currentUnit_;
    const int currentAltitudeUnit_;
    SMActivityDAO activityDAO_;
    std::shared_ptr<SMActivity> currentActivity_;
    std::shared_ptr<SMTimedSegment> currentTimeSegment_;
    const SMActivityConfiguration currentActivityConfig_;
    std::optional<platform::Location> currentLocation_;
    std::optional<platform::Location> previousLocation_;
    std::int64_t currentActivityState_ = 0;
};
