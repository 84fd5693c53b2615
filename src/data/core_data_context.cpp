/*
 * Gives each thread its own object context on one coordinator shared by the process. The
 * coordinator sits behind a mutex and is opened lazily; an environment reset hook drops it so the
 * next call reopens the store. getSharedDataContext compares a thread's cached context with the
 * current coordinator and replaces it when stale, and mergeCoreDataChanges forwards a save's
 * changes to the coordinator's live contexts.
 */
#include "data/core_data_context.h"

#include <mutex>

#include "platform/environment.h"
#include "platform/thread_dictionary.h"

namespace {

struct SharedStore {
    std::mutex mutex;
    std::shared_ptr<data::ObjectStore> coordinator;
};

SharedStore& sharedStore() {
    // Allocated once and never freed, so the pointer captured by the reset hook stays valid for
    // the life of the process.
    static SharedStore* shared = [] {
        auto* store = new SharedStore;
        platform::Environment::addResetHook([store] {
            std::lock_guard lock(store->mutex);
            store->coordinator.reset();
        });
        return store;
    }();
    return *shared;
}

}  // namespace

std::optional<std::filesystem::path> SMCoreDataContext::applicationDocumentsDirectory() {
    const auto& directory = platform::env().dataDirectory;
    if (directory.empty()) return std::nullopt;
    return directory;
}

std::shared_ptr<data::ObjectStore> SMCoreDataContext::persistentStoreCoordinator() {
    auto& shared = sharedStore();
    std::lock_guard lock(shared.mutex);
    if (!shared.coordinator) {
        const auto directory = applicationDocumentsDirectory();
        // Without a data directory the store is opened at an empty path.
        shared.coordinator = data::ObjectStore::open(directory ? *directory / kStoreFileName
                                                               : std::filesystem::path());
    }
    return shared.coordinator;
}

std::shared_ptr<data::ObjectContext> SMCoreDataContext::createContext() {
    auto context = std::make_shared<data::ObjectContext>(persistentStoreCoordinator());
    context->store()->registerContext(context);
    return context;
}

std::shared_ptr<data::ObjectContext> SMCoreDataContext::getSharedDataContext() {
    auto& dictionary = platform::ThreadDictionary::current();
    const auto coordinator = persistentStoreCoordinator();
    if (auto found = dictionary.find(kContextKey); found != dictionary.end()) {
        if (const auto* context =
                std::any_cast<std::shared_ptr<data::ObjectContext>>(&found->second)) {
            // A context built on a coordinator dropped by a reset no longer matches, so a fresh
            // one replaces it in the thread's dictionary.
            if (*context && (*context)->store() == coordinator) return *context;
        }
    }
    auto context = createContext();
    dictionary[kContextKey] = context;
    return context;
}

void SMCoreDataContext::mergeCoreDataChanges(const platform::Notification& notification) {
    const auto* info =
        std::any_cast<std::shared_ptr<const data::ContextDidSaveInfo>>(&notification.object);
    // Notifications that carry no save info are ignored.
    if (!info || !*info) return;
    for (const auto& context : persistentStoreCoordinator()->liveContexts()) {
        context->mergeChangesFromContextDidSave(*info);
    }
}

std::string SMCoreDataContext::storeOpenError() {
    return persistentStoreCoordinator()->openError();
}
