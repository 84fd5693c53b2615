#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/activity_dao.h"
#include "data/profile_dao.h"
#include "data/sm_defaults.h"
#include "platform/paths.h"
#include "platform/test_environment.h"
#include "voice/profile_preference.h"

namespace formats_test {

inline std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
}

inline std::filesystem::path shippedTrackFile() {
    return platform::resourcesDirectory() / "tracks" / "garmin-activity.gpx";
}

// A GPX 1.1 document around `body` (tracks and routes).
inline std::string gpx(const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"test\" "
           "xmlns=\"http://www.topografix.com/GPX/1/1\">\n" +
           body + "</gpx>\n";
}

// Metres of a degree of latitude near 52° N on the WGS84 ellipsoid.
inline constexpr double kMetresPerDegreeNorth = 111'266.3;

// A track point `metresNorth` metres north of 52° N 5° E, `seconds` after 2024-05-01 08:00 UTC.
inline std::string trkpt(double metresNorth, int seconds, const std::string& inside = "") {
    char text[300];
    std::snprintf(
        text, sizeof text,
        "<trkpt lat=\"%.9f\" lon=\"5\"><time>2024-05-01T%02d:%02d:%02dZ</time>%s</trkpt>\n",
        52.0 + metresNorth / kMetresPerDegreeNorth, 8 + seconds / 3600, seconds / 60 % 60,
        seconds % 60, inside.c_str());
    return text;
}

// A straight run north, a point every `step` seconds at `speed` metres a second, as one segment.
inline std::string straightRun(int seconds, double speed, int step = 1, int startSecond = 0) {
    std::string points;
    for (int t = startSecond; t <= startSecond + seconds; t += step) points += trkpt(t * speed, t);
    return points;
}

// A store as a first start leaves it (one profile with its preferences and the running, cycling
// and walking types), its distances in kilometres, in an environment of its own.
class FirstStartStore {
  public:
    FirstStartStore() {
        profile = SMProfileDAO().createProfileWithError();
        SMDefaults::loadProfileWithDefaults(profile);
        SMProfileDAO().saveUpdates();
        voice::setCurrentProfilePreference(SMDefaults::kDistanceUnit, "1");
    }

    std::shared_ptr<SMActivityType> typeLabelled(const std::string& label) {
        for (const auto& type : dao.getActivityTypesListWithProfile(profile)) {
            if (type->label() == label) return type;
        }
        return nullptr;
    }

    std::vector<std::shared_ptr<SMActivity>> activities() {
        return dao.getActivitiesListWithProfile(profile, false);
    }

    platform::TestEnvironment environment;
    SMActivityDAO dao;
    std::shared_ptr<SMProfile> profile;
};

class StoreTest : public ::testing::Test, public FirstStartStore {};

}  // namespace formats_test
