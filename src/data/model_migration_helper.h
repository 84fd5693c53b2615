#pragma once

#include <memory>
#include <vector>

#include "data/gps_data.h"
#include "platform/background_thread.h"

// The one-time data migration: every stored sample gets its `distance` (metres to the next
// sample), which older stores did not keep. Runs once per store: the mark
// "isMigratedToModelVersion4" kept in the store records that it has (any value counts), so that
// losing the settings file does not run it again over distances the recorder wrote. A store made
// by this version, or upgraded holding every distance, carries the mark from the start. The
// key-value flag of the same name, all that older versions kept, still counts and is copied into
// the store.
class SMModelMigrationHelper {
public:
    static constexpr const char* kMigratedKey = "isMigratedToModelVersion4";
    static constexpr const char* kMigratedValue = "YES";
    static constexpr const char* kThreadName = "MIGRATIONTHREAD";

    // On the calling thread with its own context: every profile, oldest first, every activity
    // of it including soft-deleted ones, one save per activity. The mark is set only when every
    // save succeeded, so an interrupted or failed run is done again at the next launch. A store
    // that cannot be read is left for a later launch.
    static void migrateModelIfRequired();
    // The same on a background thread of its own; the handle waits for it when destroyed.
    static std::shared_ptr<platform::BackgroundThread> migrateModelIfRequiredInBackground();
    // Samples in capture order: the first gets 0, each later one the metres from the one before.
    static void addDistanceForGPSDataArray(const std::vector<std::shared_ptr<SMGPSData>>& samples);
};
