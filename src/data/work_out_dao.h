#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/activity.h"
#include "data/custom_goal.h"
#include "data/interval_training.h"
#include "data/pace_interval.h"
#include "data/profile.h"
#include "data/race_against.h"
#include "data/workout.h"

// Workout definitions: interval trainings with their pace intervals, races against earlier
// activities, distance and time goals. Stateless; create one where needed. Works on the calling
// thread's context; records stay on that thread. "The current profile" is SMProfileDAO's.
class SMWorkOutDAO {
public:
    static constexpr const char* kFetchFailedLogLine = "There was an error!";
    static constexpr const char* kSaveFailedLogLine = "Handle the error";

    // The current profile's workouts not soft-deleted, oldest first; the second only type 0.
    std::vector<std::shared_ptr<SMWorkout>> getWorkoutsListWithError(std::string* error = nullptr);
    std::vector<std::shared_ptr<SMWorkout>> getIntervalTrainingWorkoutsWithError(std::string* error = nullptr);
    // Race-against workouts (type 1) not soft-deleted, of every profile.
    std::vector<std::shared_ptr<SMWorkout>> getRaceAgainstWorkoutsWithError(std::string* error = nullptr);

    // New records, not saved. Workouts get the label "".
    std::shared_ptr<SMWorkout> createNewWorkoutWithProfile(const std::shared_ptr<SMProfile>& profile);
    std::shared_ptr<SMWorkout> createNewWorkoutWithType(std::int64_t type);
    // Warm-up and cool-down of 2 minutes; with `withDefaultValue` two half-mile intervals, slow
    // then fast.
    std::shared_ptr<SMIntervalTraining> createIntervalObjectWithWorkout(const std::shared_ptr<SMWorkout>& workout,
                                                                        bool withDefaultValue);
    std::shared_ptr<SMPaceInterval> createPaceIntervalObjectWithIntervalTraining(
        const std::shared_ptr<SMIntervalTraining>& intervalTraining, std::int64_t type, double amount, std::int64_t pace,
        std::int64_t row);
    std::shared_ptr<SMPaceInterval> createPaceIntervalObjectWithIntervalTraining(
        const std::shared_ptr<SMIntervalTraining>& intervalTraining, std::int64_t type, double amount, std::int64_t pace);
    // The training's pace intervals not soft-deleted, in row order.
    std::vector<std::shared_ptr<SMPaceInterval>> getPaceIntervalsForInterval(
        const std::shared_ptr<SMIntervalTraining>& interval, std::string* withError = nullptr);
    // Completes an edited interval training: its settings, its intervals, both records' time
    // stamps set to now (which moves the workout to the end of oldest-first lists), the label.
    // Saves.
    bool saveWorkOutObject(const std::shared_ptr<SMWorkout>& workout,
                           const std::shared_ptr<SMIntervalTraining>& intervalTraining, const std::string& labelName,
                           std::int64_t repeatFreq, std::int64_t cooldownTime, std::int64_t warmuptime,
                           std::string* withError = nullptr);
    std::shared_ptr<SMCustomGoal> createCustomGoalObjectWithWorkout(const std::shared_ptr<SMWorkout>& workout);
    // Saves.
    std::shared_ptr<SMRaceAgainst> createNewRaceAgainstWithParentWorkout(const std::shared_ptr<SMWorkout>& workout,
                                                                         const std::string& label,
                                                                         const std::shared_ptr<SMActivity>& track,
                                                                         std::int64_t goalAheadSeconds,
                                                                         std::string* withError = nullptr);
    bool changeLabel(const std::string& label, const std::shared_ptr<SMWorkout>& forWorkout,
                     std::string* withError = nullptr);
    bool changeGoal(std::int64_t goal, const std::shared_ptr<SMRaceAgainst>& forRaceAgainst,
                    std::string* withError = nullptr);

    // A pace interval standing for a warm-up or cool-down while recording. It belongs to no
    // context, so no save can ever store it.
    std::shared_ptr<SMPaceInterval> createTempPaceInterval();
    void deleteTempPaceInterval(const std::shared_ptr<SMPaceInterval>& paceInterval);

    bool saveUpdatesWithError(std::string* error = nullptr);
    // Drops every unsaved change of the calling thread's context.
    void clearContext();
    std::shared_ptr<SMProfile> getCurrentProfile();
};
