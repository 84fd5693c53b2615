/*
 * Implements `quenta export` in three modes chosen by options. It can print one activity to out,
 * write every finished activity into a folder with --all, or store the folder setting for later
 * activities with --auto-export. exportActivities validates the options and the format before
 * picking the mode. Format names resolve to an ExportFormat, except qdx, which has none and is
 * built by SMVeltrano instead.
 */
#include "cli/export_command.h"

#include <ostream>

#include "cli/activity_lookup.h"
#include "cli/session.h"
#include "cli/store_check.h"
#include "data/activity_dao.h"
#include "data/profile_dao.h"
#include "formats/activity_export.h"
#include "formats/automatic_export.h"
#include "service/veltrano.h"

namespace cli {

namespace {

constexpr const char* kQdxFormat = "qdx";
constexpr const char* kAutomaticExportOff = "off";

// Writes every finished activity of the current profile that has a track into `folder`.
int exportAll(const std::filesystem::path& folder, formats::ExportFormat format, CommandIO& io) {
    const auto profile = SMProfileDAO().getCurrentProfileWithError();
    int written = 0;
    int manual = 0;
    int failed = 0;
    if (profile) {
        for (const auto& activity : SMActivityDAO().getActivitiesListWithProfile(profile, false)) {
            // Unfinished activities are skipped without being counted; manual ones are counted
            // separately because they have no track.
            if (activity->state() != SMActivity::kStateComplete) continue;
            if (activity->manual()) {
                ++manual;
                continue;
            }
            std::string error;
            if (const auto file =
                    formats::exportActivityToFolder(activity, folder, format, &error)) {
                // Each file path goes to out as soon as it is written, while the summary and
                // errors go to err, so out lists only files.
                io.out << file->string() << "\n" << std::flush;
                ++written;
            } else {
                // A failed file is reported and the loop goes on; any failure makes the exit
                // status 1. Without a profile nothing is written and the status is 0.
                io.err << "quenta: " << error << "\n";
                ++failed;
            }
        }
    }
    io.err << "quenta: exported " << written << " activities to " << folder.string();
    if (manual > 0) io.err << "; " << manual << " entered by hand have no track to export";
    if (failed > 0) io.err << "; " << failed << " could not be written";
    io.err << "\n";
    return failed > 0 ? 1 : 0;
}

int setAutomaticExport(const std::string& folder, formats::ExportFormat format, CommandIO& io) {
    std::optional<formats::AutomaticExportSetting> setting;
    if (folder != kAutomaticExportOff) {
        std::error_code ec;
        // The folder is stored as an absolute path so later exports do not depend on the working
        // directory; if the conversion fails, the text is kept as given.
        const auto absolute = std::filesystem::absolute(folder, ec);
        setting =
            formats::AutomaticExportSetting{ec ? std::filesystem::path(folder) : absolute, format};
    }
    std::string error;
    if (!formats::setAutomaticExportSetting(setting, &error)) {
        io.err << "quenta: the settings file cannot be written: " << error << "\n";
        return 1;
    }
    if (setting) {
        io.out << "every finished activity is now written to " << setting->folder.string() << " as "
               << formats::exportFormatName(format) << "\n";
    } else {
        io.out << "automatic export is off\n";
    }
    return 0;
}

int exportActivities(Arguments& arguments, CommandIO& io) {
    Session session(arguments, io.err);
    if (!session.ok()) return 1;
    const auto formatText = arguments.value("--format");
    const auto all = arguments.value("--all");
    const auto automatic = arguments.value("--auto-export");
    if (!reportUnknownOptions(arguments, io.err)) return 2;
    if (all && automatic) {
        io.err << "quenta: --all and --auto-export go one at a time\n";
        return 2;
    }
    // One activity keeps the workout document as its default; folders get GPX.
    const std::string formatName = formatText.value_or(all || automatic ? "gpx" : kQdxFormat);
    const auto format = formats::exportFormatNamed(formatName);
    // Only a single activity may fall through to the qdx branch with no ExportFormat; `--all out
    // --format qdx` and `--format foo ID` both exit with 2.
    if (!format && (all || automatic || formatName != kQdxFormat)) {
        io.err << "quenta: unknown format '" << formatName << "' (gpx or tcx"
               << (all || automatic ? "" : ", or qdx for one activity") << ")\n";
        return 2;
    }
    // format is non-null here, since a null format together with --all or --auto-export was
    // rejected above.
    if (all) return exportAll(*all, *format, io);
    if (automatic) return setAutomaticExport(*automatic, *format, io);
    // The ID is read only now, after the folder modes have returned, so in those modes a
    // positional word is ignored.
    const auto activity = activityNamedBy(arguments, io.err);
    if (!activity) return 1;
    // Only the qdx document gets a trailing newline appended here.
    const std::string document = format ? formats::exportActivity(activity, *format)
                                        : SMVeltrano::create()->buildQDXForActivity(activity) + "\n";
    // A sample page that cannot be read must not leave a document without its samples.
    if (!storeReadsSucceeded(io.err)) return 1;
    io.out << document;
    return 0;
}

}  // namespace

Command exportCommand() {
    return Command{
        "export", "write stored activities as GPX, TCX or a workout document",
        std::string(
            "usage: quenta export [--format qdx|gpx|tcx] ID\n"
            "       quenta export --all FOLDER [--format gpx|tcx]\n"
            "       quenta export --auto-export FOLDER|off [--format gpx|tcx]\n\n"
            "Prints the activity with this id as the XML workout document (QDX) that\n"
            "`quenta upload` sends to the training log, or as GPX 1.1 or TCX. --all writes\n"
            "every finished activity of the current profile into FOLDER, one file each, named\n"
            "by start time and id (an earlier export of the same activity is replaced), and\n"
            "lists the files. --auto-export has every activity finished from now on (recorded\n"
            "or imported) written into FOLDER; `off` ends that. A failed automatic export is\n"
            "reported and never costs the activity.\n\n"
            "Options:\n"
            "  --format FORMAT  qdx (the default for one activity), gpx (the default for\n"
            "                   folders) or tcx\n"
            "  --all FOLDER     export every finished activity into FOLDER\n"
            "  --auto-export FOLDER|off\n"
            "                   write every activity finished from now on into FOLDER\n") +
            kCommonOptionsHelp,
        exportActivities};
}

}  // namespace cli
