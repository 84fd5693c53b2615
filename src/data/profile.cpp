/*
 * Gives a profile its four to-many relationships and a sealed password. Each list, add, remove and
 * replace call names the child entity's parent-profile attribute as the link, so the relationship
 * is kept through that attribute on the child records. The password is sealed on its way into the
 * record and unsealed on its way out, and absent or empty passwords skip the cipher.
 */
#include "data/profile.h"

#include "data/activity.h"
#include "data/activity_type.h"
#include "data/password_cipher.h"
#include "data/preferences.h"
#include "data/workout.h"

std::vector<std::shared_ptr<SMPreferences>> SMProfile::preferences() const {
    return toMany<SMPreferences>(SMPreferences::kParentProfile);
}
void SMProfile::addPreferencesObject(const std::shared_ptr<SMPreferences>& value) {
    linkRelated(value, SMPreferences::kParentProfile);
}
void SMProfile::removePreferencesObject(const std::shared_ptr<SMPreferences>& value) {
    unlinkRelated(value, SMPreferences::kParentProfile);
}
void SMProfile::setPreferences(const std::vector<std::shared_ptr<SMPreferences>>& value) {
    // Replaces the whole set: the entity kind and parent attribute pick out the records that link
    // here now, and the braces build the helper's own list from the vector's range.
    replaceRelated(SMPreferences::kEntity, SMPreferences::kParentProfile,
                   {value.begin(), value.end()});
}
std::vector<std::shared_ptr<SMWorkout>> SMProfile::workouts() const {
    return toMany<SMWorkout>(SMWorkout::kParentProfile);
}
void SMProfile::addWorkoutsObject(const std::shared_ptr<SMWorkout>& value) {
    linkRelated(value, SMWorkout::kParentProfile);
}
void SMProfile::removeWorkoutsObject(const std::shared_ptr<SMWorkout>& value) {
    unlinkRelated(value, SMWorkout::kParentProfile);
}
void SMProfile::setWorkouts(const std::vector<std::shared_ptr<SMWorkout>>& value) {
    replaceRelated(SMWorkout::kEntity, SMWorkout::kParentProfile, {value.begin(), value.end()});
}
std::vector<std::shared_ptr<SMActivityType>> SMProfile::activityTypes() const {
    return toMany<SMActivityType>(SMActivityType::kParentProfile);
}
void SMProfile::addActivityTypesObject(const std::shared_ptr<SMActivityType>& value) {
    linkRelated(value, SMActivityType::kParentProfile);
}
void SMProfile::removeActivityTypesObject(const std::shared_ptr<SMActivityType>& value) {
    unlinkRelated(value, SMActivityType::kParentProfile);
}
void SMProfile::setActivityTypes(const std::vector<std::shared_ptr<SMActivityType>>& value) {
    replaceRelated(SMActivityType::kEntity, SMActivityType::kParentProfile,
                   {value.begin(), value.end()});
}
std::vector<std::shared_ptr<SMActivity>> SMProfile::activities() const {
    return toMany<SMActivity>(SMActivity::kParentProfile);
}
void SMProfile::addActivitiesObject(const std::shared_ptr<SMActivity>& value) {
    linkRelated(value, SMActivity::kParentProfile);
}
void SMProfile::removeActivitiesObject(const std::shared_ptr<SMActivity>& value) {
    unlinkRelated(value, SMActivity::kParentProfile);
}
void SMProfile::setActivities(const std::vector<std::shared_ptr<SMActivity>>& value) {
    replaceRelated(SMActivity::kEntity, SMActivity::kParentProfile, {value.begin(), value.end()});
}

std::shared_ptr<SMPreferences> SMProfile::getPreferenceWithName(const std::string& name) const {
    // A linear scan over a fresh copy of the list. The first match in that list's order wins, so
    // with duplicate names the later ones are never returned.
    for (const auto& preference : preferences()) {
        // name() is optional, so a preference without a name never equals any name, the empty one
        // included.
        if (preference->name() == name) return preference;
    }
    return nullptr;
}

std::optional<std::string> SMProfile::password() const {
    const auto stored = stringAt(kPassword);
    // An absent attribute stays absent. Any stored text, sealed or not, is handed to
    // unsealPassword.
    return stored ? data::unsealPassword(*stored) : std::nullopt;
}

bool SMProfile::setPassword(const std::optional<std::string>& value) {
    // Absent and empty passwords are written as given, unsealed, so clearing the password always
    // succeeds.
    if (!value || value->empty()) {
        setStringAt(kPassword, value);
        return true;
    }
    const auto sealed = data::sealPassword(*value);
    // On a sealing failure the old attribute stays as it was, and only the false result reports
    // it.
    if (!sealed) return false;
    setStringAt(kPassword, sealed);
    return true;
}
