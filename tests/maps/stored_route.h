#pragma once

#include <memory>
#include <vector>

#include "data/activity.h"
#include "data/activity_dao.h"
#include "data/profile_dao.h"
#include "data/sm_defaults.h"
#include "platform/test_environment.h"
#include "voice/profile_preference.h"

namespace testing_support {

// Metres north and east of a fixed place, 52° N 5° E.
struct Offset {
    double north;
    double east = 0;
};

inline platform::Location placeAt(Offset offset, platform::Date time) {
    return {52.0 + offset.north / 111'250.0, 5.0 + offset.east / 68'490.0, 2.0, 5, 5, time};
}

// A first-start store and activities recorded in it, one timed segment per list of places, a
// fix every ten seconds, the segments a minute apart.
class StoredRouteTest : public ::testing::Test {
  protected:
    StoredRouteTest() {
        auto profile = SMProfileDAO().createProfileWithError();
        SMDefaults::loadProfileWithDefaults(profile);
        type = dao.getActivityTypesListWithProfile(profile).front();
    }

    std::shared_ptr<SMActivity> record(const std::vector<std::vector<Offset>>& segments) {
        platform::Date time = environment.clock().now();
        auto activity = dao.addActivityWithStartTime(time, type);
        for (const auto& places : segments) {
            auto segment = dao.addTimedSegmentWithStartTime(time, activity);
            for (const auto& place : places) {
                dao.addGPSDataToActivity(activity, segment, placeAt(place, time), 0);
                time = time.dateByAddingTimeInterval(10);
            }
            time = time.dateByAddingTimeInterval(60);
        }
        activity->setState(SMActivity::kStateComplete);
        dao.saveUpdates();
        return activity;
    }

    static void useMiles(bool miles) {
        ASSERT_TRUE(voice::setCurrentProfilePreference("distance_unit", miles ? "0" : "1"));
    }

    platform::TestEnvironment environment;
    SMActivityDAO dao;
    std::shared_ptr<SMActivityType> type;
};

// Places every `step` metres north from `from` to `to` metres, `east` metres east.
inline std::vector<Offset> northward(double from, double to, double step, double east = 0) {
    std::vector<Offset> places;
    for (double north = from; north <= to + 1e-9; north += step) places.push_back({north, east});
    return places;
}

}  // namespace testing_support
