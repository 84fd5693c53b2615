#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>

#include "cli/arguments.h"
#include "data/workout.h"
#include "stats/real_time_activity_stats.h"

namespace cli {

// The workout options of `quenta record`, read before the unknown options are reported.
struct WorkoutOptions {
    std::optional<std::string> goalDistance;  // kilometres
    std::optional<std::string> goalTime;      // whole seconds
    std::optional<std::string> interval;      // a stored interval training's name
    std::optional<std::string> race;          // a finished activity's uuid
    std::optional<std::string> ahead;         // whole seconds, with `race` only

    static WorkoutOptions read(Arguments& arguments);
};

// What a recording is made against: no workout, or one found or stored for the options.
struct WorkoutChoice {
    bool ok = true;  // false: the options are wrong, and why was written to the error stream
    std::shared_ptr<SMWorkout> workout;
};

// Finds or stores the workout the options ask for in the current profile (main thread's store
// context). A goal is stored as a new labelled goal workout, as the goal-definition screen does;
// a race reuses the stored race against the same track with the same goal, else stores one.
// Contradicting, malformed or unknown choices are reported to `err` with what there is.
WorkoutChoice chooseWorkout(const WorkoutOptions& options, std::ostream& err);

// How the recording's workout ended, for the `--json` summary: its type ("goal", "interval" or
// "race"), whether it was completed, and for a race the user's distance minus the track's (in
// the profile's unit; negative: behind) and the user's elapsed time minus the track's played
// back (seconds). Null without a workout.
nlohmann::json workoutJson(const std::shared_ptr<SMWorkout>& workout, bool completed,
                           const SMRealTimeActivityStats& hub);

}  // namespace cli
