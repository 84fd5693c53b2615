/*
 * Imports the GPX and TCX files given on the command line as finished activities of the current
 * profile, or of a profile made on first use. import checks the options, the file list and the
 * store, optionally resolves --type, then hands each file to formats::importTrackFile with a fresh
 * progress reporter. A file with a problem is reported and counted, and the loop moves on to the
 * next one. reportImported prints one line per track of a file that succeeded, telling tracks
 * stored earlier apart from new ones. The exit status is 1 when any file failed.
 */
#include "cli/import_command.h"

#include <cstdio>
#include <ostream>

#include "cli/activity_type_text.h"
#include "cli/import_progress.h"
#include "cli/profile_choice.h"
#include "cli/session.h"
#include "cli/store_check.h"
#include "data/unit.h"
#include "formats/track_import.h"

namespace cli {

namespace {

std::string trackText(const formats::TrackImportResult& track) {
    std::string text = track.name.empty() ? "the track" : "the track '" + track.name + "'";
    return text + " (line " + std::to_string(track.line) + ")";
}

void reportImported(const std::string& file, const formats::TrackImportResult& track,
                    std::ostream& out) {
    const auto& activity = *track.activity;
    // A track that was imported already is reported with the earlier activity's uuid and adds
    // nothing.
    if (track.alreadyImported) {
        out << file << ": " << trackText(track) << " was imported before, as " << activity.uuid()
            << "; nothing added\n";
        return;
    }
    char distance[32];
    // Distance is printed with two decimals, so 5.236 km becomes "5.24 km".
    std::snprintf(distance, sizeof distance, "%.2f km", activity.kmDistance());
    out << file << ": imported " << activity.uuid() << ": "
        << activityTypeText(activity.activityType()) << ", " << distance << ", "
        << SMUnit::formatNSTimeIntervalAsNSString(activity.duration()) << ", '"
        << activity.label().value_or("") << "'\n";
}

int import(Arguments& arguments, CommandIO& io) {
    const auto typeText = arguments.value("--type");
    Session session(arguments, io.err);
    if (!session.ok()) return 1;
    if (!reportUnknownOptions(arguments, io.err)) return 2;
    const auto files = arguments.positionals();
    if (files.empty()) {
        io.err << "quenta: name the GPX or TCX files to import\n";
        return 2;
    }
    if (!storeUsable(StoreUse::Write, io.err)) return 1;
    std::string profileError;
    // Makes a profile, as a skipped registration would, when the store has none.
    const auto profile = currentOrNewProfile(profileError);
    if (!profile) {
        io.err << "quenta: no profile could be made in the data directory"
               << (profileError.empty() ? "" : ": " + profileError) << "\n";
        return 1;
    }
    std::shared_ptr<SMActivityType> type;
    // Without --type, type stays null and the choice is left to importTrackFile.
    if (typeText) {
        type = chooseActivityType(profile, typeText, io.err);
        // An unknown type name is a usage error; chooseActivityType has already listed the
        // profile's types.
        if (!type) return 2;
    }
    int failures = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto& file = files[i];
        // The running count is shown only when several files are given.
        if (files.size() > 1) {
            io.err << "quenta: importing " << i + 1 << " of " << files.size() << ": " << file
                   << "\n";
        }
        // A new ImportProgressLines for each file starts that file's tenths from zero.
        const auto result = formats::importTrackFile(file, type, ImportProgressLines(file, io.err));
        if (result.problem) {
            ++failures;
            io.err << "quenta: " << file;
            // A problem line of 0 or less means no line is known, and only the file name is shown.
            if (result.problem->line > 0) io.err << ":" << result.problem->line;
            io.err << ": " << result.problem->message << "; nothing was imported from it\n";
            continue;
        }
        for (const auto& track : result.tracks) reportImported(file, track, io.out);
    }
    // The tally is printed only for several files; a single failure has already been reported
    // above.
    if (failures > 0 && files.size() > 1) {
        io.err << "quenta: " << failures << " of " << files.size()
               << " files could not be imported\n";
    }
    return failures > 0 ? 1 : 0;
}

}  // namespace

Command importCommand() {
    return Command{
        "import", "import GPX and TCX files as finished activities",
        std::string(
            "usage: quenta import FILE... [--type NAME] [options]\n\n"
            "Imports each track of GPX (1.0 or 1.1) files and each activity of TCX files as a\n"
            "finished activity of the current profile, with its start time from the file. A\n"
            "track segment (a TCX track) becomes a timed segment; the points go through the\n"
            "rules of a live recording (too inaccurate fixes, and fixes within 3 m of the one\n"
            "before, are left out); the summary and the kilometre and mile splits are computed\n"
            "as a recording computes them. A track imported before is not imported again.\n"
            "A file with a fault (not XML, not GPX or TCX, a point without a time or a valid\n"
            "position, an elevation below the deepest sea or above 100 km, times going\n"
            "backwards, a jump faster than 1000 km/h, an empty track, more than 64 MB) is\n"
            "named with the line of the fault, and nothing of it is stored; the other files\n"
            "are imported all the same. Large files and many files show their progress on\n"
            "standard error.\n\n"
            "Options:\n"
            "  --type NAME      the activity type of every imported track (default: the type\n"
            "                   the file names, when the profile has it, else the first)\n") +
            kCommonOptionsHelp,
        import};
}

}  // namespace cli
