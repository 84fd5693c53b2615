/*
 * Sets up the shared recording state and moves it between activities and fixes. The units are read
 * from the profile once, in the constructor, and are const afterwards.
 */
#include "stats/real_time_context.h"

#include "data/unit.h"

SMRealTimeContext::SMRealTimeContext(SMActivityConfiguration config)
    : currentUnit_(SMUnit::getCurrentDistanceUnit()),
      currentAltitudeUnit_(SMUnit::getCurrentAltitudeUnit()),
      currentActivityConfig_(std::move(config)) {}

void SMRealTimeContext::loadWithActivity(std::shared_ptr<SMActivity> activity,
                                         std::shared_ptr<SMTimedSegment> firstTimedSegment,
                                         std::optional<platform::Location> startLocation) {
    currentActivity_ = std::move(activity);
    currentTimeSegment_ = std::move(firstTimedSegment);
    // Clearing the previous fix keeps a fix from an earlier activity from being paired with the
    // new start location.
    previousLocation_.reset();
    currentLocation_ = startLocation;
}

void SMRealTimeContext::updateWithTimedSegment(std::shared_ptr<SMTimedSegment> timedSegment,
                                               std::optional<platform::Location> currentLocation) {
    currentTimeSegment_ = std::move(timedSegment);
    previousLocation_ = currentLocation_;
    currentLocation_ = currentLocation;
}
