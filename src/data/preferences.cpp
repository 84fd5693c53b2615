#include "data/preferences.h"

#include "data/profile.h"

std::shared_ptr<SMProfile> SMPreferences::parentProfile() const {
    return toOne<SMProfile>(kParentProfile);
}
void SMPreferences::setParentProfile(const std::shared_ptr<SMProfile>& value) {
    setObjectAt(kParentProfile, value);
}
