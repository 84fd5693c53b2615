/*
 * Keeps SaveWatch's failure state in step with the store's save notifications and counts the
 * samples of a recording that are still unsaved. Both observers ignore notifications raised on any
 * thread other than the one that built the watch.
 */
#include "cli/save_watch.h"

#include <ostream>

#include "data/core_data_context.h"
#include "data/gps_data.h"
#include "platform/environment.h"

namespace cli {

SaveWatch::SaveWatch(std::ostream& err) : err_(err) {
    auto& notifications = *platform::env().notifications;
    failedObserver_ = notifications.addObserver(
        data::kObjectContextSaveFailedNotification, [this](const platform::Notification& note) {
            if (std::this_thread::get_id() != owner_) return;
            // The reason is recorded when the notification carries a string, and is empty
            // otherwise. Every failure updates lastFailure_, but the message is written only at
            // the first failure of a run.
            const auto* reason = std::any_cast<std::string>(&note.object);
            lastFailure_ = reason ? *reason : std::string();
            if (failing_) return;
            failing_ = true;
            err_ << "quenta: saving failed: " << lastFailure_
                 << "\nquenta: the recording goes on; what is not saved yet is kept in memory and "
                    "saved as soon as the store takes it\n"
                 << std::flush;
        });
    savedObserver_ = notifications.addObserver(
        data::kObjectContextDidSaveNotification, [this](const platform::Notification&) {
            // A successful save is announced only after a failure; it clears the state so that the
            // next failure is announced again.
            if (std::this_thread::get_id() != owner_ || !failing_) return;
            failing_ = false;
            err_ << "quenta: saving works again; everything recorded so far is saved\n"
                 << std::flush;
        });
}

std::size_t unsavedSampleCount(const std::shared_ptr<SMActivity>& activity) {
    std::size_t count = 0;
    for (const auto& object : SMCoreDataContext::getSharedDataContext()->insertedObjects()) {
        if (object->entityKind() != SMGPSData::kEntity) continue;
        // Counts inserted GPS samples whose activity is this one; other inserted objects are
        // skipped.
        if (std::static_pointer_cast<SMGPSData>(object)->activity() == activity) ++count;
    }
    return count;
}

}  // namespace cli
