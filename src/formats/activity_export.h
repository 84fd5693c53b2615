#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/activity.h"

namespace formats {

enum class ExportFormat { Gpx, Tcx };

// "gpx" or "tcx" (any letter case); nothing for another name.
std::optional<ExportFormat> exportFormatNamed(std::string_view name);
// "gpx" or "tcx": the format's name and its files' extension.
const char* exportFormatName(ExportFormat format);

// The stored activity (read from the calling thread's context) as a GPX or TCX document.
std::string exportActivity(const std::shared_ptr<SMActivity>& activity, ExportFormat format);

// The name the activity's export gets in a folder: its start time in UTC and its uuid, e.g.
// "2017-07-29T14-46-35_3F2504E0-4F89-11D3-9A0C-0305E82C3301.gpx", the same at every export so
// a later one replaces the earlier. Only letters, digits and hyphens of the uuid are used: a
// uuid read from another program's data cannot reach outside the folder.
std::string exportFileName(const SMActivity& activity, ExportFormat format);

// Writes the activity's export into `folder` (made when missing) under exportFileName, whole or
// not at all. Returns the file written; nothing, and `error` says why, when it cannot.
std::optional<std::filesystem::path> exportActivityToFolder(
    const std::shared_ptr<SMActivity>& activity, const std::filesystem::path& folder,
    ExportFormat format, std::string* error);

}  // namespace formats
