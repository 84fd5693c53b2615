// Feeds arbitrary bytes through everything an import does with a file: the XML reader, the GPX
// and TCX readers, the checks, the intake, the identity, and for tracks that pass, the activity
// with its summary and splits (built in the store context and rolled back, so nothing is
// written); then exports that activity as GPX and TCX and requires both to read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/activity_dao.h"
#include "data/core_data_context.h"
#include "data/profile_dao.h"
#include "data/sm_defaults.h"
#include "formats/exported_activity.h"
#include "formats/gpx_writer.h"
#include "formats/imported_activity.h"
#include "formats/tcx_writer.h"
#include "formats/track_checks.h"
#include "formats/track_file_reader.h"
#include "formats/track_identity.h"
#include "formats/track_intake.h"
#include "platform/test_environment.h"

namespace {

std::shared_ptr<SMActivityType> firstStartType() {
    static platform::TestEnvironment environment;
    static const auto type = [] {
        auto profile = SMProfileDAO().createProfileWithError();
        SMDefaults::loadProfileWithDefaults(profile);
        SMProfileDAO().saveUpdates();
        return SMActivityDAO().getActivityTypesListWithProfile(profile).front();
    }();
    return type;
}

void exportAndReadBack(const std::shared_ptr<SMActivity>& activity) {
    const auto exported = formats::exportedActivity(activity);
    for (const auto& text : {formats::writeGpx(exported), formats::writeTcx(exported)}) {
        formats::TrackFileProblem problem;
        if (!formats::readTrackFile(text, &problem)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto type = firstStartType();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    formats::TrackFileProblem problem;
    const auto content = formats::readTrackFile(text, &problem);
    if (!content) return 0;
    for (const auto& track : content->tracks) {
        if (!formats::checkTrack(track, &problem)) continue;
        const auto stretches = formats::takeInTrack(track);
        if (stretches.empty()) continue;
        (void)formats::trackIdentity(stretches);
        const auto activity = formats::buildImportedActivity(stretches, type, track.name, {});
        exportAndReadBack(activity);
        SMCoreDataContext::getSharedDataContext()->rollback();
    }
    return 0;
}
