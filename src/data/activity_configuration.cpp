/*
 * Stores and restores the recent activity-type and workout choice by uuid in the key-value store.
 * loadRecent resolves those uuids back to records through the DAOs, skipping soft-deleted ones.
 */
#include "data/activity_configuration.h"

#include "data/activity_dao.h"
#include "data/work_out_dao.h"
#include "platform/environment.h"

namespace {

// Returns the first record in the given order that has this uuid and is not soft-deleted, or null
// when there is none.
template <class T>
std::shared_ptr<T> firstLiveWithUuid(const std::vector<std::shared_ptr<T>>& records,
                                     const std::string& uuid) {
    for (const auto& record : records) {
        if (record->uuid() == uuid && !record->deleted()) return record;
    }
    return nullptr;
}

}  // namespace

void SMActivityConfiguration::saveAsRecent() const {
    auto& defaults = *platform::env().defaults;
    // Without a type, the previously remembered type stays as it was.
    if (activityTypeInContext_)
        defaults.setString(kRecentActivityTypeKey, activityTypeInContext_->uuid());
    if (workoutInContext_) {
        defaults.setString(kRecentWorkoutKey, workoutInContext_->uuid());
    } else {
        defaults.removeObject(kRecentWorkoutKey);
    }
    defaults.synchronize();
}

std::shared_ptr<SMActivityConfiguration> SMActivityConfiguration::loadRecent() {
    const auto& defaults = *platform::env().defaults;
    const auto typeUuid = defaults.stringForKey(kRecentActivityTypeKey);
    // A missing remembered type, no current profile, or no live type with that uuid each make the
    // result null.
    if (!typeUuid) return nullptr;
    SMActivityDAO activities;
    const auto profile = activities.getCurrentProfile();
    if (!profile) return nullptr;
    auto type = firstLiveWithUuid(activities.getActivityTypesListWithProfile(profile), *typeUuid);
    if (!type) return nullptr;
    std::shared_ptr<SMWorkout> workout;
    if (const auto workoutUuid = defaults.stringForKey(kRecentWorkoutKey)) {
        // A workout uuid that no longer resolves leaves workout null, which means a free
        // recording.
        workout = firstLiveWithUuid(SMWorkOutDAO().getWorkoutsListWithError(), *workoutUuid);
    }
    return std::make_shared<SMActivityConfiguration>(std::move(type), std::move(workout));
}
