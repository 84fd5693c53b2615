/*
 * Turns durations into clock text and reads the current profile's unit choices. Each unit read
 * goes through a fresh profile data-access object on every call.
 */
#include "data/unit.h"

#include <cmath>
#include <cstdio>

#include "data/preferences.h"
#include "data/profile_dao.h"

std::string SMUnit::formatNSTimeIntervalAsNSString(double seconds) {
    // Non-finite and non-positive inputs become 0, and the rest is truncated: 3725.9 gives 3725,
    // which is 1 hour, 2 minutes and 5 seconds, so "01:02:05".
    const long long whole = std::isfinite(seconds) && seconds > 0 ? static_cast<long long>(seconds) : 0;
    const long long hours = whole / 3600;
    const int minutes = static_cast<int>(whole / 60 % 60);
    const int rest = static_cast<int>(whole % 60);
    char text[32];
    if (hours > 0) {
        std::snprintf(text, sizeof text, "%02lld:%02d:%02d", hours, minutes, rest);
    } else {
        std::snprintf(text, sizeof text, "%02d:%02d", minutes, rest);
    }
    return text;
}

namespace {

int currentUnit(const char* preferenceName) {
    const auto profile = SMProfileDAO().getCurrentProfileWithError();
    const auto preference = profile ? profile->getPreferenceWithName(preferenceName) : nullptr;
    return preference && preference->value() == "1" ? 1 : 0;
}

}  // namespace

int SMUnit::getCurrentDistanceUnit() { return currentUnit(kDistanceUnitPreference); }

int SMUnit::getCurrentAltitudeUnit() { return currentUnit(kHeightUnitPreference); }
