#pragma once

#include <memory>

#include "data/activity_type.h"
#include "data/workout.h"

// What the user chose to record: an activity type and, optionally, a workout. A plain value
// holder, not stored; its records belong to the context of the thread that built it.
class SMActivityConfiguration {
  public:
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

  private:
    std::shared_ptr<SMActivityType> activityTypeInContext_;
    std::shared_ptr<SMWorkout> workoutInContext_;
};
