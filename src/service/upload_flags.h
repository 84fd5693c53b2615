/*
 * Names the keys under which the send flows and the sharing steps keep flags in the environment's
 * key-value store. The store matches the text of a key, not the constant's name, so changing a
 * text such as "SENT_TO_TWITTER_AFTER_WOROUT_SENT" strands values already stored under the old
 * text.
 */
#pragma once

// Flags of the application's key-value store that the send flows and the sharing steps share.
inline constexpr const char* kSentToVeltranoButtonClickedKey = "SENT_TO_VELTRANO_BUTTON_CLICKED";
inline constexpr const char* kSentToTwitterKey = "SENT_TO_TWITTER";
inline constexpr const char* kSentToFacebookKey = "SENT_TO_FACEBOOK";
inline constexpr const char* kSentToEmailKey = "SENT_TO_EMAIL";
// Three flags for sharing after the workout has been sent, apart from the plain sent-to flags
// above them.
inline constexpr const char* kSentToTwitterAfterWorkoutSentKey =
    "SENT_TO_TWITTER_AFTER_WOROUT_SENT";
inline constexpr const char* kSentToFacebookAfterWorkoutSentKey =
    "SENT_TO_FACEBOOK_AFTER_WOROUT_SENT";
inline constexpr const char* kSentToEmailAfterWorkoutSentKey = "SENT_TO_EMAIL_AFTER_WOROUT_SENT";
inline constexpr const char* kManuallyShareKey = "MANUALLY_SHARE";
inline constexpr const char* kDataLoadedKey = "DATA_LOADED";
inline constexpr const char* kActivityUploadedOnAccountKey = "ACTIVITY_UPLOADED_ON_ACCOUNT";
inline constexpr const char* kManuallyUploadingWorkoutKey = "Manually_Uploading_Workout";
inline constexpr const char* kShowMessageForManuallyUploadedKey =
    "SHOW_MESSAGE_FOR_MANUALLY_UPLOADED";
// The constant name and its stored text differ in spelling; code must use the constant, not retype
// the text.
inline constexpr const char* kSuccessfullyLoginedAccountKey = "SECCESSFULLY_LOGINED_ACCOUNT";
inline constexpr const char* kComeForNewLoginScreenKey = "COME_FOR_NEW_LOGIN_SCREEN";
inline constexpr const char* kWorkoutSentSuccessfullyInAccountScreenKey =
    "WORKOUT_SENT_SUCCESSFULLY_IN_VELTRANO_ACCOUNT_SCREEN";
inline constexpr const char* kComeFromSettingsScreenKey = "COME_FROM_SETTINGS_SCREEN";
inline constexpr const char* kComeFromDefaultScreenKey = "COME_FROM_DEFAULT_SCREEN";
inline constexpr const char* kComingFirstTimeFromRegisterKey =
    "Coming_Ist_Time_Profile_From_Register_Screen";
inline constexpr const char* kGoToHomeKey = "Go_To_Home";
