#pragma once

#include <memory>

#include "data/object_context.h"
#include "platform/notification_center.h"

// Stamps the records the main thread's context updates with the current time just before each
// save, and merges every save of that context into all other contexts. Installed once on the
// main thread at start-up with `startUpdating()`; lives in that thread's dictionary.
class SMCoreDataContextMergerUpdater {
public:
    static constexpr const char* kUpdaterKey = "SM_CORE_DATA_TIMESTAMP_UPDATER";
    // Saves on a thread with this name are not stamped (they carry the times they were given).
    static constexpr const char* kSyncThreadName = "SYNCTHREAD";

    static void startUpdating();
    static std::shared_ptr<SMCoreDataContextMergerUpdater> createUpdater();

    // Observes the calling thread's shared context.
    SMCoreDataContextMergerUpdater();

    void objectAboutToSave(const platform::Notification& notification);
    void objectSaved(const platform::Notification& notification);

private:
    std::weak_ptr<data::ObjectContext> context_;
    platform::ObserverToken willSave_;
    platform::ObserverToken didSave_;
};
