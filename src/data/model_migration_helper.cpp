/*
 * Runs the one-time sample-distance migration on the calling thread's shared context. It first
 * checks the store mark, then the older key-value flag, which it copies into the store. Otherwise
 * it walks every profile's activities, computing distances and saving once per activity. Both
 * marks are written only after a complete walk with no read problem.
 */
#include "data/model_migration_helper.h"

#include "data/activity_dao.h"
#include "data/core_data_context.h"
#include "data/profile_dao.h"
#include "platform/environment.h"
#include "platform/log.h"

void SMModelMigrationHelper::migrateModelIfRequired() {
    auto context = SMCoreDataContext::getSharedDataContext();
    std::string error;
    // A value means the mark is present, whatever its text. No value with an empty error means it
    // is absent. No value with an error means the store could not be read, and the run is left for
    // a later launch.
    if (context->storeMark(kMigratedKey, &error)) return;
    if (!error.empty()) {
        platform::log("sample distances not migrated: " + error);
        return;
    }
    auto& defaults = *platform::env().defaults;
    if (defaults.hasKey(kMigratedKey)) {
        if (!context->setStoreMark(kMigratedKey, kMigratedValue, &error))
            platform::log("the migration's mark is not kept in the store: " + error);
        return;
    }
    SMActivityDAO activities;
    bool complete = true;
    for (const auto& profile : SMProfileDAO().getProfileListWithError()) {
        for (const auto& activity : activities.getActivitiesListWithProfile(profile, true)) {
            addDistanceForGPSDataArray(activities.getOrderGPSDataForActivity(activity, true));
            if (!context->save(&error)) {
                platform::log("sample distances not migrated for activity " + activity->uuid() +
                              ": " + error);
                complete = false;
                // Discards this activity's unsaved distances so that the next activity's save does
                // not carry them. The run goes on, but the mark stays unset.
                context->rollback();
            }
        }
    }
    // A read that failed may have hidden samples from the walk.
    if (!complete || !context->store()->readProblem().empty()) return;
    if (!context->setStoreMark(kMigratedKey, kMigratedValue, &error)) {
        platform::log("the migration's mark is not kept in the store: " + error);
        return;
    }
    // The key-value flag is written only after the store mark has been kept.
    defaults.setString(kMigratedKey, kMigratedValue);
    defaults.synchronize();
}

std::shared_ptr<platform::BackgroundThread>
SMModelMigrationHelper::migrateModelIfRequiredInBackground() {
    return platform::BackgroundThread::start(kThreadName, [] { migrateModelIfRequired(); });
}

void SMModelMigrationHelper::addDistanceForGPSDataArray(
    const std::vector<std::shared_ptr<SMGPSData>>& samples) {
    for (std::size_t index = 0; index < samples.size(); ++index) {
        // For three samples each 10 m from the one before, the distances come out as 0, 10 and 10.
        const double metres = index == 0 ? 0.0
                                         : samples[index]->getCLLocation().distanceFromLocation(
                                               samples[index - 1]->getCLLocation());
        samples[index]->setDistance(static_cast<float>(metres));
    }
}
