#include "voice/profile_preference.h"

#include <cmath>
#include <cstdlib>

#include "data/preferences.h"
#include "data/profile.h"
#include "data/profile_dao.h"
#include "platform/environment.h"

namespace voice {

std::shared_ptr<SMPreferences> currentProfilePreferenceRecord(const std::string& name) {
    SMProfileDAO dao;
    const auto profile = dao.getCurrentProfileWithError();
    return profile ? profile->getPreferenceWithName(name) : nullptr;
}

std::optional<std::string> currentProfilePreference(const std::string& name) {
    const auto record = currentProfilePreferenceRecord(name);
    return record ? record->value() : std::nullopt;
}

bool setCurrentProfilePreference(const std::string& name, const std::string& value,
                                 std::string* error) {
    SMProfileDAO dao;
    const auto profile = dao.getCurrentProfileWithError(error);
    if (!profile) {
        if (error != nullptr && error->empty()) *error = "there is no current profile";
        return false;
    }
    auto record = profile->getPreferenceWithName(name);
    if (!record) {
        record = dao.createPreferenceWithError(error);
        if (!record) return false;
        record->setName(name);
        profile->addPreferencesObject(record);
    }
    record->setValue(value);
    record->setLastUpdatedTime(platform::env().clock->now());
    return dao.saveUpdates(error);
}

std::optional<double> preferenceNumber(const std::optional<std::string>& value) {
    if (!value || value->empty()) return std::nullopt;
    char* end = nullptr;
    const double number = std::strtod(value->c_str(), &end);
    if (end == value->c_str() || *end != '\0' || !std::isfinite(number)) return std::nullopt;
    return number;
}

bool preferenceIsOn(const std::optional<std::string>& value) {
    const auto number = preferenceNumber(value);
    return number && *number != 0.0;
}

}  // namespace voice
