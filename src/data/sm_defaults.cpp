/*
 * Fills a profile with default preference records, activity types and interval workouts. A
 * preference is added only when the profile has none of that name. Groups set up once are guarded
 * by their first name, while the migrating, timer, battery and auto-pause steps add each missing
 * name, so a profile made earlier still gains new names. Most steps end by saving through the
 * profile DAO, which logs a failure instead of returning it. loadProfileWithDefaults is for a
 * fresh profile and also sets its label; migrateProfileWithDefaults runs the same steps on an
 * existing one.
 */
#include "data/sm_defaults.h"

#include <cstdio>
#include <initializer_list>
#include <utility>

#include "data/activity_dao.h"
#include "data/pace_interval.h"
#include "data/preferences.h"
#include "data/profile_dao.h"
#include "data/work_out_dao.h"
#include "platform/environment.h"
#include "platform/locale.h"
#include "platform/log.h"

namespace {

using Profile = std::shared_ptr<SMProfile>;
using Preference = std::pair<const char*, std::string>;
using Interval = SMPaceInterval;

// Preference values are text: flags and whole numbers as "%i", reals as "%f".
std::string integerValue(int value) {
    // std::to_string of an int gives the same text as "%i": 5 becomes "5".
    return std::to_string(value);
}
std::string realValue(double value) {
    char text[64];
    // "%f" keeps six decimals, so 1.0 is stored as "1.000000".
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

void addPreferenceIfMissing(const Profile& profile, const char* name, const std::string& value) {
    // Skips any name already present, whatever its value, so existing settings are never
    // overwritten here.
    if (profile->getPreferenceWithName(name)) return;
    auto preference = SMProfileDAO().createPreferenceWithError();
    preference->setName(std::string(name));
    preference->setValue(value);
    // Sets both sides of the relationship, the preference's parent and the profile's set. Nothing
    // is saved here.
    preference->setParentProfile(profile);
    profile->addPreferencesObject(preference);
}

void save() {
    std::string error;
    // A failed save is logged and otherwise ignored, and the new records stay in the context.
    if (!SMProfileDAO().saveUpdates(&error))
        platform::log("saving the profile's defaults failed: " + error);
}

// Each preference is created only when the profile has none of that name.
void addEachMissing(const Profile& profile, std::initializer_list<Preference> preferences) {
    for (const auto& [name, value] : preferences) addPreferenceIfMissing(profile, name, value);
    save();
}

// The whole group is left alone once its first preference exists.
void addGroupUnlessGuarded(const Profile& profile, std::initializer_list<Preference> group) {
    // Reads the first entry, so a group must not be empty. Once the distance unit exists, for
    // example, the weight and height units are not added again even if they were removed.
    if (profile->getPreferenceWithName(group.begin()->first)) return;
    addEachMissing(profile, group);
}

bool usesImperialUnits() {
    const std::string country = platform::currentCountryCode();
    // Only these two country codes get the imperial defaults.
    return country == "US" || country == "GB";
}

bool usesKilometres(const Profile& profile) {
    const auto preference = profile->getPreferenceWithName(SMDefaults::kDistanceUnit);
    // Compares with the stored text "1", the value setupUnitPreferences writes for a metric
    // distance unit.
    return preference && preference->value() == integerValue(1);
}

struct SeededPaceInterval {
    std::int64_t type;
    double amount;
    std::int64_t pace;
    std::int64_t row;
};

void seedIntervalTraining(const Profile& profile, const std::string& label,
                          std::initializer_list<SeededPaceInterval> intervals,
                          std::int64_t repeatFreq, std::int64_t warmuptime,
                          std::int64_t cooldownTime) {
    SMWorkOutDAO dao;
    auto workout = dao.createNewWorkoutWithProfile(profile);
    auto training = dao.createIntervalObjectWithWorkout(workout, false);
    for (const auto& interval : intervals) {
        dao.createPaceIntervalObjectWithIntervalTraining(training, interval.type, interval.amount,
                                                         interval.pace, interval.row);
    }
    // saveWorkOutObject takes the cool-down before the warm-up, the reverse of this function's
    // parameters, and the arguments here are ordered to match it.
    dao.saveWorkOutObject(workout, training, label, repeatFreq, cooldownTime, warmuptime);
}

}  // namespace

void SMDefaults::loadProfileWithDefaults(const Profile& profile) {
    profile->setLabel(profile->email());
    std::string line = kProfileLabelLogLine;
    // kProfileLabelLogLine must contain "%@": otherwise find returns npos and replace throws. An
    // absent label is filled in as empty.
    line.replace(line.find("%@"), 2, profile->label().value_or(""));
    platform::log(line);
    // Units come before the activity-type list because seeding the workouts reads the distance
    // unit to choose miles or kilometres.
    setupUnitPreferences(profile);
    setupMusicPreferences(profile);
    setupOrMigrateAudioPreferences(profile);
    setupSharingPreferences(profile);
    setupOrMigrateTwitterSharingToOAuth(profile);
    setupOrMigrateVeltrano(profile);
    setupActivityTypeList(profile);
    setUpCountDownTimerSettings(profile);
    setUpBatterySettings(profile);
    setUpAutoPauseSettings(profile);
    setupOrMigrateAutoDetectedPreferences(profile);
}

void SMDefaults::migrateProfileWithDefaults(const Profile& profile) {
    setupOrMigrateTwitterSharingToOAuth(profile);
    setupOrMigrateAudioPreferences(profile);
    setupOrMigrateVeltrano(profile);
    setUpCountDownTimerSettings(profile);
    setUpBatterySettings(profile);
    setUpAutoPauseSettings(profile);
    // The units still come before setupActivityTypeList, for the same distance-unit lookup.
    setupUnitPreferences(profile);
    setupActivityTypeList(profile);
    setupMusicPreferences(profile);
    setupSharingPreferences(profile);
    setupOrMigrateAutoDetectedPreferences(profile);
}

void SMDefaults::setupUnitPreferences(const Profile& profile) {
    const bool imperial = usesImperialUnits();
    // Imperial gets 0, 0, 1 for the distance, weight and height units; other countries get 1, 1,
    // 0.
    addGroupUnlessGuarded(profile, {{kDistanceUnit, integerValue(imperial ? 0 : 1)},
                                    {kWeightUnit, integerValue(imperial ? 0 : 1)},
                                    {kHeightUnit, integerValue(imperial ? 1 : 0)}});
}

void SMDefaults::setupMusicPreferences(const Profile& profile) {
    addGroupUnlessGuarded(profile, {{kStartWithTimerStart, integerValue(0)},
                                    {kShuffle, integerValue(0)},
                                    {kPlaylist, integerValue(0)},
                                    {kPowersong, ""}});
}

void SMDefaults::setupOrMigrateAudioPreferences(const Profile& profile) {
    // Each entry is checked on its own, so an older profile gains any audio preference it lacks
    // while its other audio settings stay unchanged.
    addEachMissing(profile, {{kAudioDipMusic, integerValue(0)},
                             {kAudioFeedback, integerValue(6)},
                             {kAudioInteruptMusic, integerValue(0)},
                             {kAudioFeedbackVol, realValue(1.0)},
                             {kAudioFeedbackElements, "5:6:2:1:0"}});
}

void SMDefaults::setupSharingPreferences(const Profile& profile) {
    addGroupUnlessGuarded(profile, {{kFacebookSharingOn, integerValue(0)},
                                    {kEmailSharingOn, integerValue(0)},
                                    {kAutoSharingOn, integerValue(0)},
                                    {kMapSharingOn, integerValue(1)},
                                    {kStartTimeOn, integerValue(1)},
                                    {kEmailSharingAddress1, ""},
                                    {kEmailSharingAddress2, ""},
                                    {kEmailSharingAddress3, ""},
                                    {kFacebookUserId, ""},
                                    {kFacebookSessionKey, ""},
                                    {kFacebookSessionSecret, ""},
                                    {kFacebookSessionExpires, ""}});
}

void SMDefaults::setupOrMigrateTwitterSharingToOAuth(const Profile& profile) {
    addEachMissing(profile, {{kTwitterSharingOauthOn, integerValue(0)}, {kTwitterOathToken, ""}});
}

void SMDefaults::setupOrMigrateVeltrano(const Profile& profile) {
    addEachMissing(profile, {{kVeltranoUsername, ""},
                             {kVeltranoPassword, ""},
                             {kVeltranoSendActivitiesOn, integerValue(0)}});
}

void SMDefaults::setupActivityTypeList(const Profile& profile) {
    // kActivityTypesSaved marks this step as done. It is added before seeding so that later runs
    // return at this guard.
    if (profile->getPreferenceWithName(kActivityTypesSaved)) return;
    addPreferenceIfMissing(profile, kActivityTypesSaved, "");
    // Types the user soft-deleted still count: they chose to be without them.
    if (profile->activityTypes().empty()) {
        setupWorkOutList(profile);
        const bool pedometerOnly = platform::env().defaults->boolForKey(kIsPedoVersionKey);
        SMActivityDAO dao;
        for (const char* key : {kRunningLabelKey, kCyclingLabelKey, kWalkingLabelKey}) {
            // Pedometer builds get running and walking only. Comparing pointers works because the
            // loop walks these same constants.
            if (pedometerOnly && key == kCyclingLabelKey) continue;
            dao.createActivityTypeWithProfile(profile)->setLabel(platform::localizedString(key));
        }
    }
    // One save covers the marker and the new activity types.
    save();
}

void SMDefaults::setupWorkOutList(const Profile& profile) {
    // A slow half mile, then a fast one, repeated 5 times, with warm-up 5 and cool-down 0.
    seedIntervalTraining(profile, kHalfMilePaceChangesLabel,
                         {{Interval::kMileInterval, 0.5, Interval::kSlowPace, 0},
                          {Interval::kMileInterval, 0.5, Interval::kFastPace, 0}},
                         5, 5, 0);
    // 60 slow, then 60 fast as timed intervals, repeated without end, with warm-up 10.
    seedIntervalTraining(profile, kAlternatingPaceLabel,
                         {{Interval::kTimedInterval, 60, Interval::kSlowPace, 0},
                          {Interval::kTimedInterval, 60, Interval::kFastPace, 0}},
                         SMIntervalTraining::kRepeatForever, 10, 0);
    // The half-unit stretch is measured in the unit the user reads distances in.
    const std::int64_t distanceType =
        usesKilometres(profile) ? Interval::kKilometreInterval : Interval::kMileInterval;
    // 120 timed fast, then half a distance unit slow in row 1, repeated 3 times, with warm-up and
    // cool-down 5 each.
    seedIntervalTraining(profile, kSportsConditioningLabel,
                         {{Interval::kTimedInterval, 120, Interval::kFastPace, 0},
                          {distanceType, 0.5, Interval::kSlowPace, 1}},
                         3, 5, 5);
}

void SMDefaults::setUpCountDownTimerSettings(const Profile& profile) {
    addEachMissing(
        profile, {{kCountdowntimerOn, integerValue(0)}, {kCountdowntimerSeconds, integerValue(5)}});
}

void SMDefaults::setUpBatterySettings(const Profile& profile) {
    addEachMissing(profile, {{kBatterySavingOn, integerValue(0)},
                             {kBatterySavingPercentage, integerValue(10)}});
}

void SMDefaults::setUpAutoPauseSettings(const Profile& profile) {
    addEachMissing(profile,
                   {{kAutoPauseOn, integerValue(0)}, {kAutoPauseSeconds, integerValue(30)}});
}

void SMDefaults::setupOrMigrateAutoDetectedPreferences(const Profile& profile) {
    const bool veltranoVersion = platform::env().defaults->boolForKey(kIsVLVersionKey);
    // Makes sure the record exists so its value can be set below.
    addPreferenceIfMissing(profile, kUsingVeltranoGps, "");
    // A store that cannot be read shows no preferences, not even the one just added.
    const auto preference = profile->getPreferenceWithName(kUsingVeltranoGps);
    if (!preference) return;
    // Unlike the other preferences, this value is rewritten on every run, so it always follows the
    // current kIsVLVersionKey flag.
    preference->setValue(integerValue(veltranoVersion ? 1 : 0));
    save();
}
