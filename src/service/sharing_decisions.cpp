/*
 * Makes the sharing decisions for an upload from a SharingState snapshot. A preference counts as
 * on only when its value is exactly "1", and a missing reader counts as off. The Twitter check
 * feeds checkSharingOnOrOff, and the manual-workout variant looks only at the sign-in.
 */
#include "service/sharing_decisions.h"

namespace {

bool preferenceIsOn(const SharingState& state, const char* name) {
    return state.preference && state.preference(name).value_or("") == "1";
}

// With no preference reader no address is found. Each of the three address preferences is checked,
// and the first value longer than one character is enough.
bool anyEmailAddress(const SharingState& state) {
    if (!state.preference) return false;
    for (const char* name : kEmailSharingAddressPreferences) {
        // A single character cannot be an address; such leftovers do not count.
        if (state.preference(name).value_or("").size() > 1) return true;
    }
    return false;
}

}  // namespace

// Twitter counts when its OAuth preference is on and the account is signed in. If that fails, an
// auto-share upload still counts as long as the account is signed in.
bool checkIsUserAuthenticatedOnTwitter(const SharingState& state) {
    if (preferenceIsOn(state, kTwitterSharingOAuthOnPreference) && state.twitterSignedIn)
        return true;
    if (state.uploadedWithAutoShare) return state.twitterSignedIn;
    return false;
}

bool checkIsUserAuthenticatedOnTwitterForManualWorkout(const SharingState& state) {
    return state.twitterSignedIn;
}

// The checks run in order. First, an auto-share upload with any channel available is on. Next,
// without the send-activities preference and without Facebook the answer is off. After that,
// Twitter, then email (preference on plus an address), then Facebook. For example, send-activities
// "0" with only Twitter signed in and no auto-share gives false.
bool checkSharingOnOrOff(const SharingState& state) {
    if (state.uploadedWithAutoShare &&
        (state.facebookSignedIn || state.twitterSignedIn || anyEmailAddress(state))) {
        return true;
    }
    if (!preferenceIsOn(state, kSendActivitiesOnPreference) && !state.facebookSignedIn)
        return false;
    if (checkIsUserAuthenticatedOnTwitter(state)) return true;
    if (preferenceIsOn(state, kEmailSharingOnPreference) && anyEmailAddress(state)) return true;
    return state.facebookSignedIn;
}
