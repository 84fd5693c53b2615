/*
 * Keeps the sources of sharing state for each environment and assembles a SharingState snapshot
 * from them on demand. The set* methods replace entries in the per-environment Sources, and
 * current() reads them once per call. When no preference reader is set, the reader falls back to
 * the current profile from the store.
 */
#include "service/sharing_state_source.h"

#include "data/profile_dao.h"
#include "platform/environment.h"
#include "service/per_environment.h"

namespace {

// The members start as empty functions; an empty probe reads as not signed in, and an empty reader
// selects the store fallback.
struct Sources {
    SharingStateSource::Probe twitter;
    SharingStateSource::Probe facebook;
    SharingStateSource::PreferenceReader preferences;
};

// perEnvironmentState gives the Sources instance that belongs to the installed environment.
Sources& sources() {
    return perEnvironmentState<Sources>();
}

}  // namespace

void SharingStateSource::setTwitterSignedInProbe(Probe probe) {
    sources().twitter = std::move(probe);
}

void SharingStateSource::setFacebookSignedInProbe(Probe probe) {
    sources().facebook = std::move(probe);
}

void SharingStateSource::setPreferenceReader(PreferenceReader reader) {
    sources().preferences = std::move(reader);
}

SharingState SharingStateSource::current() {
    SharingState state;
    state.preference = sources().preferences;
    if (!state.preference) {
        // The profile is fetched once, when current() runs, and captured by value. Later calls of
        // the reader use that profile even if the current profile changes. A missing profile or
        // preference gives nothing.
        state.preference =
            [profile = SMProfileDAO().getCurrentProfileWithError()](const std::string& name) {
                const auto record = profile ? profile->getPreferenceWithName(name) : nullptr;
                return record ? record->value() : std::nullopt;
            };
    }
    // Each probe is called once per snapshot, and only when it is installed.
    state.twitterSignedIn = sources().twitter && sources().twitter();
    state.facebookSignedIn = sources().facebook && sources().facebook();
    state.uploadedWithAutoShare =
        platform::env().defaults->boolForKey(kWorkoutUploadedWithAutoShareKey);
    return state;
}
