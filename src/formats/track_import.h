#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/activity.h"
#include "data/activity_type.h"
#include "data/profile.h"
#include "formats/track_file_reader.h"

namespace formats {

// What became of one track of an imported file.
struct TrackImportResult {
    std::string name;  // as the file names the track; may be empty
    long line = 0;
    // The activity made for it, or the one an earlier import of the same track made.
    std::shared_ptr<SMActivity> activity;
    bool alreadyImported = false;
};

struct FileImportResult {
    std::string format;  // "GPX" or "TCX", once the file could be read
    std::vector<TrackImportResult> tracks;
    // Why the file was not imported; nothing at all was stored then.
    std::optional<TrackFileProblem> problem;
};

// How far an import has come: fixes taken in so far, and all the file's fixes to take in.
using ImportProgress = std::function<void(std::size_t done, std::size_t total)>;

// The profile's type for a track whose file names the kind `fileType`: the type of that label
// in any letter case, "Biking" (TCX) and the short words run, bike, ride, walk, hiking standing
// for the running, cycling and walking types; else the profile's first type. Soft-deleted
// types are never chosen; nothing when the profile has no type.
std::shared_ptr<SMActivityType> activityTypeForTrack(const std::string& fileType,
                                                     const std::shared_ptr<SMProfile>& profile);

// Imports every track of a GPX or TCX file as a finished activity of the current profile (see
// buildImportedActivity), of `activityType`, or of the type activityTypeForTrack finds when it
// is null. A track imported before (same identity, trackIdentity, on an activity of the
// profile that is not deleted) is not imported again. All the file's new activities are saved
// in one transaction, after every track has been read and checked: a file that cannot be read
// or has a bad track, or a save the store refuses, stores nothing (`problem` says why, with
// the line). Changes the context held before are saved first, on their own. Main thread's
// context, or the calling thread's.
FileImportResult importTrackFile(const std::filesystem::path& file,
                                 const std::shared_ptr<SMActivityType>& activityType,
                                 const ImportProgress& progress = {});
// The same for the text of a file.
FileImportResult importTrackText(std::string_view text,
                                 const std::shared_ptr<SMActivityType>& activityType,
                                 const ImportProgress& progress = {});

}  // namespace formats
