/*
 * Keeps one updater per thread in that thread's dictionary. The updater holds a weak reference to
 * the shared context that was current when it was built, and it observes the environment's
 * will-save and did-save notifications. Before each save of that context, except on the sync
 * thread, it stamps every updated object with a single clock reading. After each save of that
 * context it passes the notification to SMCoreDataContext::mergeCoreDataChanges. startUpdating
 * must run on the thread whose shared context is meant, and it replaces an updater that watches
 * any other context.
 */
#include "data/core_data_context_merger_updater.h"

#include "data/core_data_context.h"
#include "platform/environment.h"
#include "platform/thread_dictionary.h"

void SMCoreDataContextMergerUpdater::startUpdating() {
    auto& dictionary = platform::ThreadDictionary::current();
    const auto context = SMCoreDataContext::getSharedDataContext();
    // The stored entry is kept only when it holds a live updater whose context is exactly the
    // current shared context; any other entry, including one of another type, is overwritten.
    if (auto found = dictionary.find(kUpdaterKey); found != dictionary.end()) {
        const auto* updater =
            std::any_cast<std::shared_ptr<SMCoreDataContextMergerUpdater>>(&found->second);
        // An updater left from an earlier environment watches a context that is gone.
        if (updater && *updater && (*updater)->context_.lock() == context) return;
    }
    dictionary[kUpdaterKey] = createUpdater();
}

std::shared_ptr<SMCoreDataContextMergerUpdater> SMCoreDataContextMergerUpdater::createUpdater() {
    return std::make_shared<SMCoreDataContextMergerUpdater>();
}

SMCoreDataContextMergerUpdater::SMCoreDataContextMergerUpdater()
    : context_(SMCoreDataContext::getSharedDataContext()) {
    auto& notifications = *platform::env().notifications;
    willSave_ = notifications.addObserver(
        data::kObjectContextWillSaveNotification,
        [this](const platform::Notification& note) { objectAboutToSave(note); });
    didSave_ = notifications.addObserver(
        data::kObjectContextDidSaveNotification,
        [this](const platform::Notification& note) { objectSaved(note); });
}

void SMCoreDataContextMergerUpdater::objectAboutToSave(const platform::Notification& notification) {
    const auto* saving = std::any_cast<data::ObjectContext*>(&notification.object);
    const auto context = context_.lock();
    // Ignores a notification whose object is not a context pointer, a save of any other context,
    // and one that arrives after the context is gone.
    if (!saving || !context || *saving != context.get()) return;
    if (platform::ThreadDictionary::threadName() == kSyncThreadName) return;
    const auto now = platform::env().clock->now();
    // One clock reading is taken for all updated objects, so every record in a single save gets
    // the same time.
    for (const auto& object : context->updatedObjects()) object->setLastUpdatedTime(now);
}

void SMCoreDataContextMergerUpdater::objectSaved(const platform::Notification& notification) {
    const auto* info =
        std::any_cast<std::shared_ptr<const data::ContextDidSaveInfo>>(&notification.object);
    const auto context = context_.lock();
    // Merges only this context's saves, and only while the context is alive; other saves and a
    // missing or empty info object are ignored.
    if (!info || !*info || !context || (*info)->context != context.get()) return;
    SMCoreDataContext::mergeCoreDataChanges(notification);
}
