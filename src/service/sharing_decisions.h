#pragma once

#include <functional>
#include <optional>
#include <string>

// What the upload tells the service about sharing: whether the workout is public and whether
// its links should be shortened for a tweet. Pure decisions over the state below.
struct SharingState {
    // A profile preference of the current profile by name; nothing when it has none.
    std::function<std::optional<std::string>(const std::string&)> preference;
    bool twitterSignedIn = false;
    bool facebookSignedIn = false;
    // The flag "WORKOUT_UPLOADED_WITH_AUTO_SHARE": the upload was started by a sharing action.
    bool uploadedWithAutoShare = false;
};

inline constexpr const char* kTwitterSharingOAuthOnPreference = "twitter_sharing_oauth_on";
inline constexpr const char* kSendActivitiesOnPreference = "veltrano_send_activities_on";
inline constexpr const char* kEmailSharingOnPreference = "email_sharing_on";
inline constexpr const char* kEmailSharingAddressPreferences[] = {
    "emailsharing_address_1", "emailsharing_address_2", "emailsharing_address_3"};
inline constexpr const char* kWorkoutUploadedWithAutoShareKey = "WORKOUT_UPLOADED_WITH_AUTO_SHARE";

bool checkIsUserAuthenticatedOnTwitter(const SharingState& state);
bool checkIsUserAuthenticatedOnTwitterForManualWorkout(const SharingState& state);
bool checkSharingOnOrOff(const SharingState& state);
