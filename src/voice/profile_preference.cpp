#include "voice/profile_preference.h"

#include <cmath>
#include <cstdlib>
#include <map>

#include "platform/environment.h"

namespace voice {

namespace {

using Table = std::map<std::string, std::string>;

Table defaultPreferences() {
    return {
        {kAudioDipMusic, "0"},
        {kAudioFeedbackVolume, "1.000000"},
        {kBatterySavingOn, "0"},
        {kBatterySavingPercentage, "10"},
    };
}

Table& table() {
    static Table preferences = [] {
        platform::Environment::addResetHook([] { table() = defaultPreferences(); });
        return defaultPreferences();
    }();
    return preferences;
}

}  // namespace

std::optional<std::string> currentProfilePreference(const std::string& name) {
    const auto& preferences = table();
    auto found = preferences.find(name);
    if (found == preferences.end()) return std::nullopt;
    return found->second;
}

void setCurrentProfilePreference(const std::string& name, const std::string& value) {
    table()[name] = value;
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
