/*
 * Names the store flags, the notification names and the texts shown to the user that the sharing
 * clients and screens share. It re-exports the upload flags of the service layer into this
 * namespace so sharing code can use them unqualified.
 */
#pragma once

#include "service/upload_flags.h"

// The flags of the application's key-value store that steer sharing, the notifications of the
// social clients, and the fixed texts the user sees.
namespace sharing {

using ::kManuallyShareKey;
using ::kSentToEmailAfterWorkoutSentKey;
using ::kSentToEmailKey;
using ::kSentToFacebookAfterWorkoutSentKey;
using ::kSentToFacebookKey;
using ::kSentToTwitterAfterWorkoutSentKey;
using ::kSentToTwitterKey;
using ::kSentToVeltranoButtonClickedKey;
// Set when the user picked a share by hand. The confirmation after a successful post shows its
// alert only then, and only once.
inline constexpr const char* kShowAlertForTwitterPostedKey = "SHOW_ALERT_FOR_TWITTER_POSTED";
inline constexpr const char* kShowAlertForFacebookPostedKey = "SHOW_ALERT_FOR_FACEBOOK_POSTED";
// USER_CONNECTED is set by the Facebook client when a token arrives and is removed at sign-out.
// Together with an unexpired token, it makes the user count as connected.
inline constexpr const char* kUserConnectedKey = "USER_CONNECTED";
inline constexpr const char* kConnectedKey = "CONNECTED";
// ACCESS_TOKEN holds the token only in encrypted form. EXPIRATION_DATE is absent when the network
// gave no lifetime, and the token then does not expire.
inline constexpr const char* kAccessTokenKey = "ACCESS_TOKEN";  // held encrypted
inline constexpr const char* kExpirationDateKey = "EXPIRATION_DATE";

inline constexpr const char* kShowEmailScreenNotification = "SHOW_EMAIL_SCREEN";
// Posted after a Facebook sign-in or sign-out. The sharing settings rebuild their rows on it and
// on the Twitter one.
inline constexpr const char* kFacebookUserConnectedNotification = "FACEBOOK_USER_CONNECTED";
inline constexpr const char* kTwitterUserConnectedNotification = "TWITTER_USER_CONNECTED";
inline constexpr const char* kCheckFacebookAccountNotification = "CHECK_FACEBOOK_ACCOUNT";

inline constexpr const char* kTwitterStatusTemplate =
    "is sharing their latest activity, completed using #VeltranoGPS Fitness %@";
inline constexpr const char* kFacebookPostTemplate =
    "Check out my latest activity, completed using #VeltranoGPS Fitness Tracker %@";

inline constexpr const char* kSecondSingletonMessage =
    "Attempted to allocate a second instance of a singleton.";

inline constexpr const char* kMessageTitle = "Message";
inline constexpr const char* kCancelButton = "Cancel";
inline constexpr const char* kOkButton = "Ok";
inline constexpr const char* kOkUpperButton = "OK";
inline constexpr const char* kTwitterNeedsLogInMessage =
    "To share to Twitter you first need to Log In.";
inline constexpr const char* kFacebookNeedsLogInMessage =
    "To share to Facebook you first need to Log In.";
inline constexpr const char* kEmailNeedsAddressMessage =
    "To share to Email you first need to Enter valid email address.";
inline constexpr const char* kTwitterPostedTitle = "Twitter";
inline constexpr const char* kTwitterPostedMessage = "Your workout has been tweeted.";
inline constexpr const char* kFacebookPostedTitle = "Facebook";
inline constexpr const char* kFacebookPostedMessage = "Your workout has been uploaded to Facebook.";
inline constexpr const char* kSetUpMailMessage =
    "You need to setup your mail account on your device";
inline constexpr const char* kMailStatusTitle = "Mail status";
inline constexpr const char* kMailSentResult = "Result: sent";
inline constexpr const char* kMailFailedResult = "Result: failed";
inline constexpr const char* kNeedsVeltranoSignInMessage =
    "To share activity you need to first sign in on Veltrano Account";

}  // namespace sharing
