#pragma once

#include <memory>

#include "data/activity_type.h"
#include "data/workout.h"

// The choice of activity type and workout (none for a free recording) for the next recording,
// remembered across launches in the key-value store by uuid. Not stored in the object store;
// its records belong to the calling thread's context.
class SMActivityConfiguration {
  public:
    static constexpr const char* kRecentActivityTypeKey = "recent_activitytype";
    static constexpr const char* kRecentWorkoutKey = "recent_workout";

    SMActivityConfiguration() = default;
    SMActivityConfiguration(std::shared_ptr<SMActivityType> activityType,
                            std::shared_ptr<SMWorkout> workout)
        : activityTypeInContext_(std::move(activityType)), workoutInContext_(std::move(workout)) {}

    const std::shared_ptr<SMActivityType>& activityTypeInContext() const {
        return activityTypeInContext_;
    }
    void setActivityTypeInContext(std::shared_ptr<SMActivityType> value) {
        activityTypeInContext_ = std::move(value);
    }
    const std::shared_ptr<SMWorkout>& workoutInContext() const { return workoutInContext_; }
    void setWorkoutInContext(std::shared_ptr<SMWorkout> value) {
        workoutInContext_ = std::move(value);
    }

    // Remembers the type and workout (forgetting any earlier workout when there is none) and
    // writes the key-value store to disk.
    void saveAsRecent() const;
    // The remembered choice among the current profile's records not soft-deleted: nothing when
    // the type is gone; the workout is dropped when it is gone.
    static std::shared_ptr<SMActivityConfiguration> loadRecent();

  private:
    std::shared_ptr<SMActivityType> activityTypeInContext_;
    std::shared_ptr<SMWorkout> workoutInContext_;
};
