/*
 * Imports the tracks of a GPX or TCX file as finished activities of the current profile.
 * importTrackText reads the text, checks every track and turns each into stretches of samples with
 * an identity before any activity is made, so one bad track fails the whole file with nothing
 * stored. Then, for each track, an activity of the profile already tagged with that identity is
 * reused, or a new one is built and tagged; everything is saved in one save at the end, and any
 * failure rolls the shared context back. Progress is counted in samples across all tracks.
 */
#include "formats/track_import.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "data/activity_dao.h"
#include "data/core_data_context.h"
#include "data/profile_dao.h"
#include "formats/imported_activity.h"
#include "formats/track_identity.h"
#include "formats/track_intake.h"
#include "platform/ascii_case.h"
#include "platform/file_text.h"
#include "platform/track_checks.h"

namespace formats {

namespace {

// A finished activity needs a start and an end; a recording always stores two samples at least.
constexpr std::size_t kFewestSamples = 2;

// Words other programs write for the kinds of activity every profile starts with.
const std::map<std::string, std::string>& seededTypeWords() {
    // Keys are matched against the lower-cased type from the file; values must equal a profile
    // type's label once that is lower-cased.
    static const std::map<std::string, std::string> words = {
        {"biking", "cycling"}, {"bike", "cycling"}, {"ride", "cycling"},
        {"run", "running"},    {"walk", "walking"}, {"hiking", "walking"},
    };
    return words;
}

// A track that passed its checks, ready to be stored.
struct CheckedTrack {
    // Points into the content's tracks, which stay alive for as long as the checked list in
    // importTrackText.
    const platform::TrackFileTrack* track;
    std::vector<std::vector<IntakeSample>> stretches;
    std::string identity;
    // The samples takeInTrack kept, counted across stretches; the file may hold more points.
    std::size_t sampleCount = 0;
};

FileImportResult failed(std::string format, long line, std::string message) {
    return FileImportResult{std::move(format), {}, TrackFileProblem{line, std::move(message)}};
}

// The activity of the profile that an earlier import of the track made, if it is still there.
std::shared_ptr<SMActivity> earlierImport(SMActivityDAO& dao, const std::string& identity,
                                          const std::shared_ptr<SMProfile>& profile) {
    // Several notes may carry the same identity; the first whose activity exists, is not deleted
    // and belongs to this profile is taken, so a deleted activity or one of another profile does
    // not block a new import.
    for (const auto& note : dao.getActivityMetaWithName(kImportedTrackMetaName, identity)) {
        auto activity = note->parentActivity();
        if (activity && !activity->deleted() && activity->parentProfile() == profile)
            return activity;
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<SMActivityType> activityTypeForTrack(const std::string& fileType,
                                                     const std::shared_ptr<SMProfile>& profile) {
    std::vector<std::shared_ptr<SMActivityType>> types;
    for (auto& type : SMActivityDAO().getActivityTypesListWithProfile(profile))
        if (!type->deleted()) types.push_back(std::move(type));
    // Empty only when the profile has no undeleted type; the caller treats that as a failure.
    if (types.empty()) return nullptr;
    // The file's type is lower-cased, mapped through the seeded words and compared with
    // lower-cased labels, e.g. "Biking" becomes "cycling" and picks a type labelled "Cycling";
    // without a match the first undeleted type in the DAO's order is used.
    std::string wanted = platform::asciiLowercase(fileType);
    if (const auto word = seededTypeWords().find(wanted); word != seededTypeWords().end())
        wanted = word->second;
    for (const auto& type : types) {
        if (platform::asciiLowercase(type->label().value_or("")) == wanted) return type;
    }
    return types.front();
}

FileImportResult importTrackFile(const std::filesystem::path& file,
                                 const std::shared_ptr<SMActivityType>& activityType,
                                 const ImportProgress& progress) {
    std::string reason;
    const auto text = platform::readFileText(file, platform::kLargestTrackFileBytes, &reason);
    if (!text) return failed("", 0, reason);
    return importTrackText(*text, activityType, progress);
}

FileImportResult importTrackText(std::string_view text,
                                 const std::shared_ptr<SMActivityType>& activityType,
                                 const ImportProgress& progress) {
    TrackFileProblem problem;
    auto content = readTrackFile(text, &problem);
    if (!content) return failed("", problem.line, problem.message);

    std::vector<CheckedTrack> checked;
    std::size_t total = 0;
    for (const auto& track : content->tracks) {
        // The first track that fails its checks ends the import before any activity is made.
        if (!platform::checkTrack(track, &problem))
            return failed(content->format, problem.line, problem.message);
        CheckedTrack entry{&track, takeInTrack(track), "", 0};
        for (const auto& stretch : entry.stretches) entry.sampleCount += stretch.size();
        // Counted after intake, e.g. a track of ten points of which only one is kept fails with "1
        // point(s)".
        if (entry.sampleCount < kFewestSamples) {
            return failed(content->format, track.line,
                          "the track has " + std::to_string(entry.sampleCount) +
                              " point(s) accurate enough to use; an activity needs two");
        }
        entry.identity = trackIdentity(entry.stretches);
        total += entry.sampleCount;
        checked.push_back(std::move(entry));
    }

    SMActivityDAO dao;
    const auto profile = SMProfileDAO().getCurrentProfileWithError();
    if (!profile) return failed(content->format, 0, "there is no profile to import into");
    auto context = SMCoreDataContext::getSharedDataContext();
    // Pending changes of the shared context are saved first, so the rollbacks below discard only
    // this import's changes.
    if (context->hasChanges()) dao.saveUpdates();

    FileImportResult result{content->format, {}, std::nullopt};
    std::size_t done = 0;
    for (const auto& entry : checked) {
        TrackImportResult track{entry.track->name, entry.track->line, nullptr, false};
        // A track already imported into this profile is not built again; its earlier activity is
        // reported with alreadyImported set.
        track.activity = earlierImport(dao, entry.identity, profile);
        track.alreadyImported = track.activity != nullptr;
        if (!track.alreadyImported) {
            // The caller's type wins; otherwise a type is chosen per track from the file's type.
            const auto type =
                activityType ? activityType : activityTypeForTrack(entry.track->type, profile);
            if (!type) {
                // Also discards the activities built for earlier tracks of this file, since
                // nothing has been saved yet.
                context->rollback();
                return failed(content->format, 0, "the profile has no activity type");
            }
            // The callback counts each sample as buildImportedActivity handles it, so progress
            // moves sample by sample over all tracks; an empty track name makes it label the
            // activity by its start.
            track.activity = buildImportedActivity(entry.stretches, type, entry.track->name, [&] {
                ++done;
                if (progress) progress(done, total);
            });
            // This identity note is what earlierImport finds when the same track is imported
            // again.
            dao.newActivityMetaForActivity(track.activity, entry.identity, kImportedTrackMetaName);
        } else {
            // A reused track advances progress by its whole sample count at once, so done still
            // reaches total.
            done += entry.sampleCount;
            if (progress) progress(done, total);
        }
        result.tracks.push_back(std::move(track));
    }
    std::string error;
    // One save covers all tracks; if it fails, the rollback discards every activity of this file,
    // and when every track was already imported there is nothing to save.
    if (context->hasChanges() && !dao.saveUpdates(&error)) {
        context->rollback();
        return failed(content->format, 0, "the store did not take the activities: " + error);
    }
    return result;
}

}  // namespace formats
