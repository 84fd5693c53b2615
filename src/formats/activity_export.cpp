/*
 * Turns a stored activity into a GPX or TCX document and writes it to a folder under a name built
 * from its start time and uuid. exportActivity converts the activity with exportedActivity, then
 * picks the writer by format. exportActivityToFolder makes the folder, names the file with
 * exportFileName and writes it through writeFileAtomically.
 */
#include "formats/activity_export.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "formats/exported_activity.h"
#include "formats/gpx_writer.h"
#include "formats/tcx_writer.h"
#include "platform/ascii_case.h"
#include "platform/atomic_file.h"
#include "platform/iso8601.h"

namespace formats {

namespace {

// "2017-07-29T14:46:35" of "2017-07-29T14:46:35.000Z", with hyphens for the colons that some
// file systems do not take.
std::string fileNameTime(platform::Date time) {
    std::string text = platform::formatIso8601(time).substr(0, 19);
    std::replace(text.begin(), text.end(), ':', '-');
    return text;
}

}  // namespace

std::optional<ExportFormat> exportFormatNamed(std::string_view name) {
    // Matching is on the lowercased name, so "GPX" and "Gpx" both give Gpx.
    const auto lower = platform::asciiLowercase(std::string(name));
    if (lower == "gpx") return ExportFormat::Gpx;
    if (lower == "tcx") return ExportFormat::Tcx;
    return std::nullopt;
}

const char* exportFormatName(ExportFormat format) {
    // Every value other than Gpx yields "tcx".
    return format == ExportFormat::Gpx ? "gpx" : "tcx";
}

std::string exportActivity(const std::shared_ptr<SMActivity>& activity, ExportFormat format) {
    const auto exported = exportedActivity(activity);
    return format == ExportFormat::Gpx ? writeGpx(exported) : writeTcx(exported);
}

std::string exportFileName(const SMActivity& activity, ExportFormat format) {
    std::string uuid = activity.uuid();
    // Each char is taken as unsigned char so isalnum gets a value it accepts for bytes above 127.
    std::erase_if(uuid, [](unsigned char c) { return !std::isalnum(c) && c != '-'; });
    // An activity with no start time uses a default-constructed Date for the time part.
    return fileNameTime(activity.startTime().value_or(platform::Date())) + "_" + uuid + "." +
           exportFormatName(format);
}

std::optional<std::filesystem::path> exportActivityToFolder(
    const std::shared_ptr<SMActivity>& activity, const std::filesystem::path& folder,
    ExportFormat format, std::string* error) {
    std::error_code ec;
    // create_directories reports no error when the folder already exists, so ec is set only by a
    // real failure.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        // error may be null; the reason is then dropped, and only the empty result tells of the
        // failure.
        if (error) *error = "the folder " + folder.string() + " cannot be made: " + ec.message();
        return std::nullopt;
    }
    const auto file = folder / exportFileName(*activity, format);
    std::string reason;
    if (!platform::writeFileAtomically(file, exportActivity(activity, format), &reason)) {
        if (error) *error = file.string() + " cannot be written: " + reason;
        return std::nullopt;
    }
    return file;
}

}  // namespace formats
