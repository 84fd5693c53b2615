/*
 * Reads and writes workout definitions through the calling thread's shared context. Fetches filter
 * by profile, soft-delete flag and type. Creators insert records linked to their parent without
 * saving. The save, label and goal methods stamp times, then save through saveUpdatesWithError,
 * which logs a fixed line on failure. Pace intervals point to their training through their own
 * parent attribute, and the training's list is refilled from a fetch on that attribute.
 */
#include "data/work_out_dao.h"

#include "data/new_record.h"
#include "data/profile_dao.h"
#include "platform/log.h"

using data::Comparison;
using data::Predicate;

namespace {

// Workout type values written by the creators and matched by the type filters.
constexpr std::int64_t kIntervalTrainingType = 0;
constexpr std::int64_t kRaceAgainstType = 1;

// Asked for afresh on each use, so every method works on whichever context the calling thread has
// at that moment.
std::shared_ptr<data::ObjectContext> context() { return SMCoreDataContext::getSharedDataContext(); }

template <class T>
std::vector<std::shared_ptr<T>> fetchLoggingEmpty(const Predicate& predicate, std::vector<data::SortDescriptor> sort,
                                                  std::string* error) {
    auto result = context()->fetch<T>(predicate, std::move(sort), error);
    // Logs whenever the fetch returns nothing, whether it failed or matched no record; any error
    // text is left in `error` for the caller.
    if (result.empty()) platform::log(SMWorkOutDAO::kFetchFailedLogLine);
    return result;
}

}  // namespace

std::vector<std::shared_ptr<SMWorkout>> SMWorkOutDAO::getWorkoutsListWithError(std::string* error) {
    const auto predicate = Predicate::where("parentProfile", Comparison::Equal, getCurrentProfile())
                               .andWhere("deleted", Comparison::Equal, false);
    return context()->fetch<SMWorkout>(predicate, {{"createdTime", true}}, error);
}

std::vector<std::shared_ptr<SMWorkout>> SMWorkOutDAO::getIntervalTrainingWorkoutsWithError(std::string* error) {
    const auto predicate = Predicate::where("parentProfile", Comparison::Equal, getCurrentProfile())
                               .andWhere("deleted", Comparison::Equal, false)
                               .andWhere("type", Comparison::Equal, kIntervalTrainingType);
    return context()->fetch<SMWorkout>(predicate, {{"createdTime", true}}, error);
}

std::vector<std::shared_ptr<SMWorkout>> SMWorkOutDAO::getRaceAgainstWorkoutsWithError(std::string* error) {
    // No profile condition and no sort: this returns every profile's race-against workouts in
    // whatever order the fetch yields, and an empty result is logged.
    const auto predicate =
        Predicate::where("type", Comparison::Equal, kRaceAgainstType).andWhere("deleted", Comparison::Equal, false);
    return fetchLoggingEmpty<SMWorkout>(predicate, {}, error);
}

std::shared_ptr<SMWorkout> SMWorkOutDAO::createNewWorkoutWithProfile(const std::shared_ptr<SMProfile>& profile) {
    auto workout = data::insertNewRecord<SMWorkout>(data::currentTime());
    // Type 0 and an empty label are defaults; createNewWorkoutWithType overwrites the type right
    // after.
    workout->setType(kIntervalTrainingType);
    workout->setLabel(std::string());
    workout->setParentProfile(profile);
    return workout;
}

std::shared_ptr<SMWorkout> SMWorkOutDAO::createNewWorkoutWithType(std::int64_t type) {
    auto workout = createNewWorkoutWithProfile(getCurrentProfile());
    workout->setType(type);
    return workout;
}

std::shared_ptr<SMIntervalTraining> SMWorkOutDAO::createIntervalObjectWithWorkout(
    const std::shared_ptr<SMWorkout>& workout, bool withDefaultValue) {
    auto training = data::insertNewRecord<SMIntervalTraining>(data::currentTime());
    training->setParentWorkout(workout);
    // Warm-up and cool-down both start at 2; saveWorkOutObject later replaces them with the edited
    // values.
    training->setWarmuptime(2);
    training->setCooldownTime(2);
    if (withDefaultValue) {
        createPaceIntervalObjectWithIntervalTraining(training, 1, 0.5, 1, 0);
        createPaceIntervalObjectWithIntervalTraining(training, 1, 0.5, 3, 0);
    }
    // The training's interval list comes from a fetch on the intervals' parent attribute, the same
    // rule getPaceIntervalsForInterval applies, rather than from the records created just above.
    training->setPaceIntervals(getPaceIntervalsForInterval(training));
    return training;
}

std::shared_ptr<SMPaceInterval> SMWorkOutDAO::createPaceIntervalObjectWithIntervalTraining(
    const std::shared_ptr<SMIntervalTraining>& intervalTraining, std::int64_t type, double amount, std::int64_t pace,
    std::int64_t row) {
    auto interval = data::insertNewRecord<SMPaceInterval>(data::currentTime());
    interval->setType(type);
    interval->setAmount(amount);
    interval->setPace(pace);
    interval->setRowOrder(row);
    interval->setParentIntervalTraining(intervalTraining);
    return interval;
}

std::shared_ptr<SMPaceInterval> SMWorkOutDAO::createPaceIntervalObjectWithIntervalTraining(
    const std::shared_ptr<SMIntervalTraining>& intervalTraining, std::int64_t type, double amount, std::int64_t pace) {
    // Without a row, the interval takes row 0.
    return createPaceIntervalObjectWithIntervalTraining(intervalTraining, type, amount, pace, 0);
}

std::vector<std::shared_ptr<SMPaceInterval>> SMWorkOutDAO::getPaceIntervalsForInterval(
    const std::shared_ptr<SMIntervalTraining>& interval, std::string* withError) {
    const auto predicate = Predicate::where("parentIntervalTraining", Comparison::Equal, interval)
                               .andWhere("deleted", Comparison::Equal, false);
    return fetchLoggingEmpty<SMPaceInterval>(predicate, {{"rowOrder", true}}, withError);
}

bool SMWorkOutDAO::saveWorkOutObject(const std::shared_ptr<SMWorkout>& workout,
                                     const std::shared_ptr<SMIntervalTraining>& intervalTraining,
                                     const std::string& labelName, std::int64_t repeatFreq, std::int64_t cooldownTime,
                                     std::int64_t warmuptime, std::string* withError) {
    intervalTraining->setRepeatFreq(repeatFreq);
    intervalTraining->setCooldownTime(cooldownTime);
    intervalTraining->setWarmuptime(warmuptime);
    // Refetched before the save, so the list matches the intervals whose parent is this training,
    // with soft-deleted ones left out.
    intervalTraining->setPaceIntervals(getPaceIntervalsForInterval(intervalTraining));
    const auto now = data::currentTime();
    for (const auto& record : std::initializer_list<std::shared_ptr<data::ManagedObject>>{workout, intervalTraining}) {
        record->setCreatedTime(now);
        record->setLastUpdatedTime(now);
    }
    workout->setIntervalTraining(intervalTraining);
    workout->setLabel(labelName);
    return saveUpdatesWithError(withError);
}

std::shared_ptr<SMCustomGoal> SMWorkOutDAO::createCustomGoalObjectWithWorkout(const std::shared_ptr<SMWorkout>& workout) {
    auto goal = data::insertNewRecord<SMCustomGoal>(data::currentTime());
    goal->setParentWorkout(workout);
    return goal;
}

std::shared_ptr<SMRaceAgainst> SMWorkOutDAO::createNewRaceAgainstWithParentWorkout(
    const std::shared_ptr<SMWorkout>& workout, const std::string& label, const std::shared_ptr<SMActivity>& track,
    std::int64_t goalAheadSeconds, std::string* withError) {
    // The race holds the earlier activity as its track; the label goes on the parent workout, not
    // on the race.
    auto race = data::insertNewRecord<SMRaceAgainst>(data::currentTime());
    race->setTrack(track);
    race->setGoalAheadSeconds(goalAheadSeconds);
    race->setParentWorkout(workout);
    workout->setLabel(label);
    saveUpdatesWithError(withError);
    return race;
}

bool SMWorkOutDAO::changeLabel(const std::string& label, const std::shared_ptr<SMWorkout>& forWorkout,
                               std::string* withError) {
    forWorkout->setLabel(label);
    // Only the update time changes, so the workout keeps its place in lists sorted by creation
    // time.
    forWorkout->setLastUpdatedTime(data::currentTime());
    return saveUpdatesWithError(withError);
}

bool SMWorkOutDAO::changeGoal(std::int64_t goal, const std::shared_ptr<SMRaceAgainst>& forRaceAgainst,
                              std::string* withError) {
    forRaceAgainst->setGoalAheadSeconds(goal);
    forRaceAgainst->setLastUpdatedTime(data::currentTime());
    return saveUpdatesWithError(withError);
}

std::shared_ptr<SMPaceInterval> SMWorkOutDAO::createTempPaceInterval() {
    // Made directly, not through insertNewRecord, so it sits in no context.
    auto interval = std::make_shared<SMPaceInterval>();
    interval->setRowOrder(0);
    return interval;
}

void SMWorkOutDAO::deleteTempPaceInterval(const std::shared_ptr<SMPaceInterval>& paceInterval) {
    // Only an interval held by some context is deleted there; one from createTempPaceInterval,
    // which has none, is left to its owners to drop.
    if (paceInterval && paceInterval->managedObjectContext()) {
        paceInterval->managedObjectContext()->deleteObject(paceInterval);
    }
}

bool SMWorkOutDAO::saveUpdatesWithError(std::string* error) {
    // On failure a fixed line is logged; the reason reaches the caller only through `error`.
    if (context()->save(error)) return true;
    platform::log(kSaveFailedLogLine);
    return false;
}

// Rolls back the shared context, dropping every unsaved change made on this thread, not only those
// made through this object.
void SMWorkOutDAO::clearContext() { context()->rollback(); }

// Asks a fresh SMProfileDAO each time; the profile filters above compare against whatever it
// returns.
std::shared_ptr<SMProfile> SMWorkOutDAO::getCurrentProfile() { return SMProfileDAO().getCurrentProfileWithError(); }
