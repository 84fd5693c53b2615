#pragma once

#include <memory>
#include <string>

#include "data/profile.h"

// Gives a profile its full set of preference records, its first activity types and three
// ready-made interval trainings. `loadProfileWithDefaults` is for a profile just created;
// `migrateProfileWithDefaults` runs for every existing profile at start-up and adds only what a
// newer release introduced: every step creates a record only when the profile has none of that
// name, so values the user has set are never touched (the one exception is "using_veltranogps",
// rewritten from "isVLVersion" every time). Works on the calling thread's context; each step
// saves through SMProfileDAO. A failed save is logged and the records stay in the context.
class SMDefaults {
  public:
    // Preference names.
    static constexpr const char* kDistanceUnit = "distance_unit";
    static constexpr const char* kWeightUnit = "weight_unit";
    static constexpr const char* kHeightUnit = "height_unit";
    static constexpr const char* kStartWithTimerStart = "start_with_timer_start";
    static constexpr const char* kShuffle = "shuffle";
    static constexpr const char* kPlaylist = "playlist";
    static constexpr const char* kPowersong = "powersong";
    static constexpr const char* kAudioDipMusic = "audio_dip_music";
    static constexpr const char* kAudioFeedback = "audio_feedback";
    static constexpr const char* kAudioInteruptMusic = "audio_interupt_music";
    static constexpr const char* kAudioFeedbackVol = "audio_feedback_vol";
    static constexpr const char* kAudioFeedbackElements = "audio_feedback_elements";
    static constexpr const char* kFacebookSharingOn = "facebook_sharing_on";
    static constexpr const char* kEmailSharingOn = "email_sharing_on";
    static constexpr const char* kAutoSharingOn = "auto_sharing_on";
    static constexpr const char* kMapSharingOn = "map_sharing_on";
    static constexpr const char* kStartTimeOn = "start_time_on";
    static constexpr const char* kEmailSharingAddress1 = "emailsharing_address_1";
    static constexpr const char* kEmailSharingAddress2 = "emailsharing_address_2";
    static constexpr const char* kEmailSharingAddress3 = "emailsharing_address_3";
    static constexpr const char* kFacebookUserId = "facebook_FBUserId";
    static constexpr const char* kFacebookSessionKey = "facebook_FBSessionKey";
    static constexpr const char* kFacebookSessionSecret = "facebook_FBSessionSecret";
    static constexpr const char* kFacebookSessionExpires = "facebook_FBSessionExpires";
    static constexpr const char* kTwitterSharingOauthOn = "twitter_sharing_oauth_on";
    static constexpr const char* kTwitterOathToken = "twitter_oath_token";
    static constexpr const char* kVeltranoUsername = "veltrano_username";
    static constexpr const char* kVeltranoPassword = "veltrano_password";
    static constexpr const char* kVeltranoSendActivitiesOn = "veltrano_send_activities_on";
    static constexpr const char* kActivityTypesSaved = "activity_types_saved";
    static constexpr const char* kCountdowntimerOn = "countdowntimer_on";
    static constexpr const char* kCountdowntimerSeconds = "countdowntimer_seconds";
    static constexpr const char* kBatterySavingOn = "battery_Saving_On";
    static constexpr const char* kBatterySavingPercentage = "battery_Saving_Percentage";
    static constexpr const char* kAutoPauseOn = "autoPause_on";
    static constexpr const char* kAutoPauseSeconds = "autoPause_seconds";
    static constexpr const char* kUsingVeltranoGps = "using_veltranogps";

    // Key-value flags read here (written at start-up).
    static constexpr const char* kIsPedoVersionKey = "isPedoVersion";
    static constexpr const char* kIsVLVersionKey = "isVLVersion";

    // Labels of the seeded activity types, as localisation keys.
    static constexpr const char* kRunningLabelKey = "activitytype.running.label";
    static constexpr const char* kCyclingLabelKey = "activitytype.cycling.label";
    static constexpr const char* kWalkingLabelKey = "activitytype.walking.label";
    // Labels of the seeded interval trainings (the first keeps its trailing blank).
    static constexpr const char* kHalfMilePaceChangesLabel = "Pace Changes Every 0.5 Mile ";
    static constexpr const char* kAlternatingPaceLabel = "Alternating Pace Every 1 Min";
    static constexpr const char* kSportsConditioningLabel = "Sports Conditioning";

    static constexpr const char* kProfileLabelLogLine = "profile label is:%@";

    // Labels the profile with its e-mail, then runs every step in the order a new profile needs.
    static void loadProfileWithDefaults(const std::shared_ptr<SMProfile>& profile);
    // Runs every step in the order an existing profile needs.
    static void migrateProfileWithDefaults(const std::shared_ptr<SMProfile>& profile);

    // Miles, pounds and feet for the countries "US" and "GB", otherwise kilometres, kilograms
    // and metres; guarded as a group by "distance_unit".
    static void setupUnitPreferences(const std::shared_ptr<SMProfile>& profile);
    static void setupMusicPreferences(const std::shared_ptr<SMProfile>& profile);
    static void setupOrMigrateAudioPreferences(const std::shared_ptr<SMProfile>& profile);
    static void setupSharingPreferences(const std::shared_ptr<SMProfile>& profile);
    static void setupOrMigrateTwitterSharingToOAuth(const std::shared_ptr<SMProfile>& profile);
    static void setupOrMigrateVeltrano(const std::shared_ptr<SMProfile>& profile);
    // Once per profile (guarded by "activity_types_saved"): a profile without any activity type,
    // soft-deleted ones included, gets the seeded interval trainings and then the seeded types.
    static void setupActivityTypeList(const std::shared_ptr<SMProfile>& profile);
    static void setupWorkOutList(const std::shared_ptr<SMProfile>& profile);
    static void setUpCountDownTimerSettings(const std::shared_ptr<SMProfile>& profile);
    static void setUpBatterySettings(const std::shared_ptr<SMProfile>& profile);
    static void setUpAutoPauseSettings(const std::shared_ptr<SMProfile>& profile);
    static void setupOrMigrateAutoDetectedPreferences(const std::shared_ptr<SMProfile>& profile);
};
