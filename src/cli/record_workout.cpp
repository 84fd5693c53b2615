/*
 * Turns the workout options of a recording into a workout object. chooseWorkout checks that at
 * most one workout option is given and that --ahead only comes with --race. It then parses the
 * numbers and passes the work to storeGoal, intervalTraining or race; each of these reports any
 * problem through failed. The goal and race paths write to the store, while the interval path only
 * looks up existing trainings. workoutJson later describes the chosen workout for the JSON
 * summary.
 */
#include "cli/record_workout.h"

#include <cstdio>

#include "data/activity.h"
#include "data/activity_dao.h"
#include "data/custom_goal.h"
#include "data/unit.h"
#include "data/work_out_dao.h"
#include "platform/environment.h"
#include "platform/number_text.h"
#include "stats/race_against_real_time_stats.h"
#include "stats/workout_calculator.h"

namespace cli {

namespace {

constexpr const char* kDistanceWorkoutLabelKey = "definetime.item.workout.distance";
constexpr const char* kTimeWorkoutLabelKey = "definetime.item.workout.time";
// Longer than anyone records: keeps the numbers far from overflowing.
constexpr std::int64_t kLongestGoalSeconds = 7 * 86400;
constexpr double kLongestGoalKilometres = 100'000;

// Keeps the parsed number only when it lies in (0, highest]: "0", "-3", text that does not parse
// and, for distance, "200000" all give an empty result.
std::optional<double> positiveNumber(const std::string& text, double highest) {
    const auto value = platform::parseFiniteNumber(text);
    if (value && *value > 0 && *value <= highest) return value;
    return std::nullopt;
}

// Creates a custom-goal workout and its goal, links them both ways and saves. It returns null when
// the save fails, so callers can report it. For 5 km the label is the localized text, a space and
// "5.00 km".
std::shared_ptr<SMWorkout> storeGoal(std::int64_t type, double value, const std::string& text,
                                     const char* labelKey) {
    SMWorkOutDAO workoutDAO;
    auto workout = workoutDAO.createNewWorkoutWithType(stats::kCustomGoalWorkout);
    workout->setLabel(platform::localizedString(labelKey) + " " + text);
    auto goal = workoutDAO.createCustomGoalObjectWithWorkout(workout);
    workout->setCustomGoal(goal);
    goal->setType(type);
    goal->setValue(value);
    if (!workoutDAO.saveUpdatesWithError()) return nullptr;
    return workout;
}

// Writes the reason with the command's prefix and returns a choice marked not ok, so each error
// path is a single return.
WorkoutChoice failed(std::ostream& err, const std::string& why) {
    err << "quenta: " << why << "\n";
    return WorkoutChoice{false, nullptr};
}

// Matches the name exactly against each stored label, with a missing label counting as empty. When
// nothing matches, the error lists every label, or " none" when there are no trainings.
WorkoutChoice intervalTraining(const std::string& name, std::ostream& err) {
    const auto trainings = SMWorkOutDAO().getIntervalTrainingWorkoutsWithError();
    for (const auto& training : trainings)
        if (training->label().value_or("") == name) return WorkoutChoice{true, training};
    std::string names;
    for (const auto& training : trainings) names += " '" + training->label().value_or("") + "'";
    return failed(err, "no interval training '" + name +
                           "'; the profile has:" + (names.empty() ? " none" : names));
}

// Uses the completed activity with this uuid; if several match, the last in the list wins. It
// reuses a stored race with the same track, ahead seconds and profile, so repeating a command does
// not pile up races; otherwise it stores a new race named after the track.
WorkoutChoice race(const std::string& uuid, std::int64_t ahead, std::ostream& err) {
    std::shared_ptr<SMActivity> track;
    for (const auto& activity : SMActivityDAO().getActivitiesListWithError(nullptr, false))
        if (activity->uuid() == uuid && activity->state() == SMActivity::kStateComplete)
            track = activity;
    if (!track) return failed(err, "no finished activity " + uuid + " in the current profile");
    SMWorkOutDAO workoutDAO;
    for (const auto& workout : workoutDAO.getRaceAgainstWorkoutsWithError()) {
        const auto stored = workout->raceAgainst();
        if (stored && stored->track() == track && stored->goalAheadSeconds() == ahead &&
            workout->parentProfile() == track->parentProfile())
            return WorkoutChoice{true, workout};
    }
    auto workout = workoutDAO.createNewWorkoutWithType(stats::kRaceAgainstWorkout);
    if (!workoutDAO.createNewRaceAgainstWithParentWorkout(workout, track->label().value_or(""),
                                                          track, ahead))
        return failed(err, "the race could not be stored");
    return WorkoutChoice{true, workout};
}

}  // namespace

// Every option is read here, so reportUnknownOptions, run afterwards, does not flag any of them.
WorkoutOptions WorkoutOptions::read(Arguments& arguments) {
    WorkoutOptions options;
    options.goalDistance = arguments.value("--goal-distance");
    options.goalTime = arguments.value("--goal-time");
    options.interval = arguments.value("--interval");
    options.race = arguments.value("--race");
    options.ahead = arguments.value("--ahead");
    return options;
}

WorkoutChoice chooseWorkout(const WorkoutOptions& options, std::ostream& err) {
    // Counts the workout options given: --goal-time 1800 with --race X gives 2 and is refused.
    const int chosen = int{options.goalDistance.has_value()} + int{options.goalTime.has_value()} +
                       int{options.interval.has_value()} + int{options.race.has_value()};
    if (chosen > 1)
        return failed(err,
                      "choose one workout: --goal-distance, --goal-time, --interval or --race");
    if (options.ahead && !options.race) return failed(err, "--ahead goes with --race");
    if (options.goalDistance) {
        const auto kilometres = positiveNumber(*options.goalDistance, kLongestGoalKilometres);
        if (!kilometres) return failed(err, "--goal-distance needs kilometres above 0");
        char text[64];
        // Two decimals: 5 becomes "5.00 km" and 10.456 becomes "10.46 km".
        std::snprintf(text, sizeof text, "%.02f km", *kilometres);
        auto workout =
            storeGoal(SMCustomGoal::kDistanceGoal, *kilometres, text, kDistanceWorkoutLabelKey);
        if (!workout) return failed(err, "the goal could not be stored");
        return WorkoutChoice{true, workout};
    }
    if (options.goalTime) {
        const auto seconds = wholeNumberIn(*options.goalTime, 1, kLongestGoalSeconds);
        if (!seconds) return failed(err, "--goal-time needs whole seconds above 0");
        auto workout =
            storeGoal(SMCustomGoal::kTimeGoal, static_cast<double>(*seconds),
                      SMUnit::formatNSTimeIntervalAsNSString(static_cast<double>(*seconds)),
                      kTimeWorkoutLabelKey);
        if (!workout) return failed(err, "the goal could not be stored");
        return WorkoutChoice{true, workout};
    }
    if (options.interval) return intervalTraining(*options.interval, err);
    if (options.race) {
        // Without --ahead the race starts level at 0 seconds; unlike the goals, an explicit 0 is
        // also accepted.
        const auto ahead = options.ahead ? wholeNumberIn(*options.ahead, 0, kLongestGoalSeconds)
                                         : std::optional<std::int64_t>(0);
        if (!ahead) return failed(err, "--ahead needs whole seconds, 0 or more");
        return race(*options.race, *ahead, err);
    }
    // With no workout option at all, the choice is ok with a null workout, so the recording runs
    // without one.
    return WorkoutChoice{};
}

nlohmann::json workoutJson(const std::shared_ptr<SMWorkout>& workout, bool completed,
                           const SMRealTimeActivityStats& hub) {
    // Goal and interval workouts get only their type and completion. Any other type is described
    // as a race, and its lead figures are added only when the hub has race statistics.
    if (!workout) return nullptr;
    switch (workout->type()) {
        case stats::kCustomGoalWorkout:
            return {{"type", "goal"}, {"completed", completed}};
        case stats::kIntervalTrainingWorkout:
            return {{"type", "interval"}, {"completed", completed}};
        default:
            break;
    }
    nlohmann::json result = {{"type", "race"}, {"completed", completed}};
    if (const auto raceStats = hub.raceAgainstRealTimeStats()) {
        result["aheadByDistance"] = raceStats->aheadByDistance();
        result["aheadByTime"] = raceStats->aheadByTime();
    }
    return result;
}

}  // namespace cli
