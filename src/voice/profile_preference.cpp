/*
 * Reads and writes the current profile's preferences and lets scoped PreferenceOverride objects
 * stand in for stored values. Overrides live in one process-wide vector: each constructor appends
 * a (name, value) pair and each destructor removes the newest pair with its name, so lookups scan
 * from the back and the latest live override of a name wins. Reads go through preferenceValue,
 * which checks the overrides before the record. Writes go straight to the store and ignore
 * overrides.
 */
#include "voice/profile_preference.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "data/preferences.h"
#include "data/profile.h"
#include "data/profile_dao.h"
#include "platform/environment.h"

namespace voice {

namespace {

// The values standing in for preferences, newest last.
std::vector<std::pair<std::string, std::string>>& overrides() {
    // Allocated once and never deleted. The reset hook registered on first use empties it whenever
    // an environment is installed.
    static auto* shared = [] {
        auto* made = new std::vector<std::pair<std::string, std::string>>;
        platform::Environment::addResetHook([made] { made->clear(); });
        return made;
    }();
    return *shared;
}

std::optional<std::string> overriddenValue(const std::string& name) {
    const auto& all = overrides();
    // Searching from the back finds the newest entry: after ("x","1") then ("x","2") are pushed,
    // "2" is returned.
    const auto found = std::find_if(all.rbegin(), all.rend(),
                                    [&](const auto& entry) { return entry.first == name; });
    if (found == all.rend()) return std::nullopt;
    return found->second;
}

}  // namespace

// name_ is initialised from a copy because member initialisers run before the body, which moves
// the parameter into the vector.
PreferenceOverride::PreferenceOverride(std::string name, std::string value) : name_(name) {
    overrides().emplace_back(std::move(name), std::move(value));
}

PreferenceOverride::~PreferenceOverride() {
    auto& all = overrides();
    const auto found = std::find_if(all.rbegin(), all.rend(),
                                    [&](const auto& entry) { return entry.first == name_; });
    // Removes the newest entry with this name; when a reset hook has already emptied the vector
    // nothing is found and nothing is erased. std::next(found).base() is the forward iterator of
    // the same element.
    if (found != all.rend()) all.erase(std::next(found).base());
}

std::optional<std::string> preferenceValue(const std::string& name,
                                           const std::shared_ptr<SMPreferences>& record) {
    // An override wins even when the profile has no record of that name.
    if (auto overridden = overriddenValue(name)) return overridden;
    return record ? record->value() : std::nullopt;
}

std::shared_ptr<SMPreferences> currentProfilePreferenceRecord(const std::string& name) {
    SMProfileDAO dao;
    const auto profile = dao.getCurrentProfileWithError();
    return profile ? profile->getPreferenceWithName(name) : nullptr;
}

std::optional<std::string> currentProfilePreference(const std::string& name) {
    return preferenceValue(name, currentProfilePreferenceRecord(name));
}

bool setCurrentProfilePreference(const std::string& name, const std::string& value,
                                 std::string* error) {
    SMProfileDAO dao;
    const auto profile = dao.getCurrentProfileWithError(error);
    if (!profile) {
        // A reason is filled in only when the DAO left none; a null error pointer is accepted
        // throughout.
        if (error != nullptr && error->empty()) *error = "there is no current profile";
        return false;
    }
    auto record = profile->getPreferenceWithName(name);
    if (!record) {
        // The new record is attached to the profile before its value is set, so the single
        // saveUpdates below stores both.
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
    // The whole text must be consumed and finite: "12" gives 12, "12a" gives nothing, "inf" gives
    // nothing.
    if (end == value->c_str() || *end != '\0' || !std::isfinite(number)) return std::nullopt;
    return number;
}

bool preferenceIsOn(const std::optional<std::string>& value) {
    const auto number = preferenceNumber(value);
    // "0.5" is on; "0", "0.0" and "abc" are off.
    return number && *number != 0.0;
}

}  // namespace voice
