#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "formats/activity_export.h"
#include "platform/notification_center.h"

namespace formats {

// Settings-file keys of the automatic export: the folder every finished activity is written
// to (no key: no automatic export) and the format, "gpx" (the default) or "tcx". They live in
// the settings file rather than among a profile's preferences because a folder belongs to this
// machine, not to the person: profiles travel in the JSON form of the data, paths must not.
inline constexpr const char* kAutomaticExportFolderKey = "auto_export_folder";
inline constexpr const char* kAutomaticExportFormatKey = "auto_export_format";

// Posted when a finished activity could not be written; object: the message (std::string),
// which names the activity, the folder and the reason. The activity itself stays stored.
inline constexpr const char* kAutomaticExportFailedNotification = "AutomaticExportFailed";

struct AutomaticExportSetting {
    std::filesystem::path folder;
    ExportFormat format = ExportFormat::Gpx;
};

// The setting in the installed environment's settings file; nothing when no folder is set. An
// unknown format reads as GPX.
std::optional<AutomaticExportSetting> automaticExportSetting();
// Stores the setting (nothing: switches the export off) and writes the settings file. False,
// and `error`, when the file cannot be written.
bool setAutomaticExportSetting(const std::optional<AutomaticExportSetting>& setting,
                               std::string* error);

// While it lives, writes every activity that a save finishes (an activity stored, or changed,
// with state 4, recorded or imported; not one entered by hand, which has no track) into the
// folder of the setting, read at each save. It runs after the save has committed, so a failure
// never costs the activity: the failure is logged and posted as
// kAutomaticExportFailedNotification, and a success logged. Saves of any thread are handled on
// that thread, with that thread's context.
class AutomaticExport {
  public:
    AutomaticExport();
    AutomaticExport(const AutomaticExport&) = delete;
    AutomaticExport& operator=(const AutomaticExport&) = delete;

  private:
    platform::ObserverToken didSaveObserver_;
};

}  // namespace formats
