/*
 * Implements the activity type's relationships and icon lookup; its activity list is the inverse
 * of each activity's kActivityType slot, so adding, removing or replacing here edits those
 * activities' links.
 */
#include "data/activity_type.h"
#include <algorithm>
#include <cctype>

#include "data/activity.h"
#include "data/profile.h"
#include "platform/environment.h"

std::shared_ptr<SMProfile> SMActivityType::parentProfile() const {
    return toOne<SMProfile>(kParentProfile);
}
void SMActivityType::setParentProfile(const std::shared_ptr<SMProfile>& value) {
    setObjectAt(kParentProfile, value);
}
std::vector<std::shared_ptr<SMActivity>> SMActivityType::activities() const {
    return toMany<SMActivity>(SMActivity::kActivityType);
}
void SMActivityType::addActivitiesObject(const std::shared_ptr<SMActivity>& value) {
    linkRelated(value, SMActivity::kActivityType);
}
void SMActivityType::removeActivitiesObject(const std::shared_ptr<SMActivity>& value) {
    unlinkRelated(value, SMActivity::kActivityType);
}
void SMActivityType::setActivities(const std::vector<std::shared_ptr<SMActivity>>& value) {
    replaceRelated(SMActivity::kEntity, SMActivity::kActivityType, {value.begin(), value.end()});
}

std::string SMActivityType::getIcon() const {
    // An unset label becomes empty and so falls through to the other icon.
    std::string upper = label().value_or(std::string());
    // Uppercasing makes the match case-insensitive for ASCII, so "Cycling" and "cycling" both give
    // the cycling key; the unsigned char cast keeps toupper defined for bytes above 127.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    if (upper == "CYCLING") return platform::localizedString(kCyclingIconKey);
    if (upper == "RUNNING") return platform::localizedString(kRunningIconKey);
    if (upper == "WALKING") return platform::localizedString(kWalkingIconKey);
    return platform::localizedString(kOtherIconKey);
}
