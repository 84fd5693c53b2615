#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "data/object_context.h"
#include "data/object_store.h"
#include "platform/notification_center.h"

// The entry point to the object store: one coordinator for the process over
// "QuentaDataStoreV7.sqlite" in the data directory, and one context per thread, kept in the
// thread's dictionary. Installing a new platform environment drops the coordinator, and each
// thread's next call gets a fresh context on the new one. Any thread.
class SMCoreDataContext {
public:
    static constexpr const char* kStoreFileName = "QuentaDataStoreV7.sqlite";
    static constexpr const char* kContextKey = "SM_CORE_DATA_CONTEXT";

    // The data directory, or nothing when the environment has none.
    static std::optional<std::filesystem::path> applicationDocumentsDirectory();
    // The shared coordinator, opened on first use. Check `isOpen()`: a store that could not be
    // opened is reported in the log and by `storeOpenError()`.
    static std::shared_ptr<data::ObjectStore> persistentStoreCoordinator();
    // A new context on the shared coordinator, for the calling thread.
    static std::shared_ptr<data::ObjectContext> createContext();
    // The calling thread's context, created on first use.
    static std::shared_ptr<data::ObjectContext> getSharedDataContext();
    // Hands a did-save notification's changes to every other live context, each on its own thread.
    static void mergeCoreDataChanges(const platform::Notification& notification);
    // Why the store is not usable, for start-up to show; empty when it is open.
    static std::string storeOpenError();
};
