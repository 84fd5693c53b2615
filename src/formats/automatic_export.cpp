/*
 * Exports activities automatically when a save of the data context finishes them. AutomaticExport
 * observes the context's did-save notification. Each save's inserted and updated records are
 * filtered to activities that are new or whose state changed. Those now complete and not manual
 * are exported to the folder and format held in the defaults. A failure is logged and posted as a
 * notification, and the activity stays stored.
 */
#include "formats/automatic_export.h"

#include <memory>
#include <vector>

#include "data/core_data_context.h"
#include "data/object_context.h"
#include "platform/environment.h"
#include "platform/log.h"

namespace formats {

namespace {

// changedMask holds one bit per attribute index; this bit marks a change to the state attribute.
constexpr std::uint64_t kStateChanged = std::uint64_t{1} << SMActivity::kState;

// The activities a save made finished: inserted as such, or with their state just changed.
std::vector<std::int64_t> finishedBy(const data::ContextDidSaveInfo& info) {
    std::vector<std::int64_t> ids;
    // Inserted activities are taken in any state; exportFinished drops those not complete.
    for (const auto& saved : info.inserted) {
        if (saved.entity == data::EntityKind::Activity) ids.push_back(saved.objectID);
    }
    for (const auto& saved : info.updated) {
        if (saved.entity == data::EntityKind::Activity && (saved.changedMask & kStateChanged))
            ids.push_back(saved.objectID);
    }
    return ids;
}

void exportFinished(const data::ContextDidSaveInfo& info) {
    const auto ids = finishedBy(info);
    // Saves that finish no activity return before the defaults are read.
    if (ids.empty()) return;
    const auto setting = automaticExportSetting();
    if (!setting) return;
    auto context = SMCoreDataContext::getSharedDataContext();
    for (const auto id : ids) {
        const auto activity =
            std::static_pointer_cast<SMActivity>(context->objectWithID(SMActivity::kEntity, id));
        if (!activity || activity->state() != SMActivity::kStateComplete || activity->manual())
            continue;
        std::string error;
        if (const auto file =
                exportActivityToFolder(activity, setting->folder, setting->format, &error)) {
            platform::log("exported activity " + activity->uuid() + " to " + file->string());
            continue;
        }
        const std::string message = "the automatic export of activity " + activity->uuid() +
                                    " failed (" + error +
                                    "); the activity is stored and can be exported again";
        platform::log(message);
        platform::env().notifications->post(kAutomaticExportFailedNotification, message);
    }
}

}  // namespace

std::optional<AutomaticExportSetting> automaticExportSetting() {
    const auto& defaults = *platform::env().defaults;
    const auto folder = defaults.stringForKey(kAutomaticExportFolderKey);
    // No folder, or an empty one, means automatic export is off.
    if (!folder || folder->empty()) return std::nullopt;
    const auto format = exportFormatNamed(defaults.stringForKey(kAutomaticExportFormatKey)
                                              .value_or(exportFormatName(ExportFormat::Gpx)));
    // An unknown format name falls back to GPX rather than turning export off.
    return AutomaticExportSetting{*folder, format.value_or(ExportFormat::Gpx)};
}

bool setAutomaticExportSetting(const std::optional<AutomaticExportSetting>& setting,
                               std::string* error) {
    auto& defaults = *platform::env().defaults;
    if (setting) {
        defaults.setString(kAutomaticExportFolderKey, setting->folder.string());
        defaults.setString(kAutomaticExportFormatKey, exportFormatName(setting->format));
    } else {
        // Clearing removes both keys. The result reports only whether synchronize succeeded.
        defaults.removeObject(kAutomaticExportFolderKey);
        defaults.removeObject(kAutomaticExportFormatKey);
    }
    return defaults.synchronize(error);
}

AutomaticExport::AutomaticExport()
    : didSaveObserver_(platform::env().notifications->addObserver(
          data::kObjectContextDidSaveNotification, [](const platform::Notification& notification) {
              // The pointer form of any_cast gives null when the notification carries another
              // type. A null shared pointer is skipped as well.
              const auto* info = std::any_cast<std::shared_ptr<const data::ContextDidSaveInfo>>(
                  &notification.object);
              if (info && *info) exportFinished(**info);
          })) {}

}  // namespace formats
