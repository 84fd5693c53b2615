/*
 * Tests for SMRealTimeContext and SMLocationRealTimeStats. The context reads the unit preferences
 * when it is created and keeps the current and previous fixes of the loaded activity. The location
 * stats build their list of fixes from the context, and what they add depends on the activity
 * state, on repeated fixes and on how they are reset.
 */
#include <gtest/gtest.h>

#include "stats/location_real_time_stats.h"
#include "stats/real_time_context.h"
#include "stats_test_support.h"

namespace {

using stats_test::StatsTest;

// Only the time and the latitude vary. Every other field of the fix is fixed, so two calls with
// the same arguments compare equal.
platform::Location fixAt(double seconds, double latitude) {
    return platform::Location{latitude, 8.5, 400, 5, 10, platform::Date(1'700'000'000 + seconds)};
}

// Only the stored value "1" selects unit 1. Any other value, including "2", "-1", "km" and an
// empty one, gives 0, the same as having no preference.
TEST_F(StatsTest, UnitsAreReadOnceAndUnknownValuesMeanMilesAndMetres) {
    struct Case {
        const char* stored;  // nullptr: no preference
        int unit;
    };
    const Case cases[] = {{"1", 1}, {"0", 0}, {"2", 0}, {"-1", 0}, {"km", 0}, {"", 0}};
    {
        auto context = makeContext();
        EXPECT_EQ(context->currentUnit(), 0) << "no preference";
        EXPECT_EQ(context->currentAltitudeUnit(), 0) << "no preference";
    }
    for (const auto& c : cases) {
        setPreference("distance_unit", c.stored);
        setPreference("height_unit", c.stored);
        auto context = makeContext();
        EXPECT_EQ(context->currentUnit(), c.unit) << c.stored;
        EXPECT_EQ(context->currentAltitudeUnit(), c.unit) << c.stored;
        // Changing the preference after creation does not affect the context.
        setPreference("distance_unit", c.unit == 1 ? "0" : "1");
        EXPECT_EQ(context->currentUnit(), c.unit) << "read only at creation";
    }
}

TEST_F(StatsTest, FixesMoveThroughTheContext) {
    auto context = makeContext();
    EXPECT_FALSE(context->currentLocation());
    EXPECT_FALSE(context->currentActivity());
    startActivity(*context);
    // Each new fix moves the current fix to previous.
    context->updateWithTimedSegment(segment, fixAt(1, 47.1));
    context->updateWithTimedSegment(segment, fixAt(2, 47.2));
    EXPECT_EQ(context->previousLocation(), fixAt(1, 47.1));
    EXPECT_EQ(context->currentLocation(), fixAt(2, 47.2));

    auto next = dao.addActivityWithStartTime(at(100), running);
    auto nextSegment = dao.addTimedSegmentWithStartTime(at(100), next);
    // Loading another activity sets its segment and its starting fix and clears the previous fix.
    context->loadWithActivity(next, nextSegment, fixAt(100, 47.5));
    EXPECT_EQ(context->currentActivity(), next);
    EXPECT_EQ(context->currentTimeSegment(), nextSegment);
    EXPECT_FALSE(context->previousLocation()) << "a new activity forgets the old fixes";
    EXPECT_EQ(context->currentLocation(), fixAt(100, 47.5));
}

TEST_F(StatsTest, LocationListGrowsOnlyWithNewFixesWhileRecording) {
    auto context = makeContext();
    SMLocationRealTimeStats locations(context);
    struct Step {
        std::int64_t state;
        std::optional<platform::Location> fix;
        std::size_t listed;
        std::optional<double> currentLatitude;
    };
    // In these steps state 0 means nothing is listed, 1 (ready) follows the fix without listing
    // it, 3 (recording) lists new fixes, and 5 (paused) lists nothing. A fix equal to the last one
    // seen is not listed again, even after resuming.
    const Step steps[] = {
        {0, std::nullopt, 0, std::nullopt},  // nothing yet
        {1, fixAt(1, 47.1), 0, 47.1},        // ready: follows the fix, lists nothing
        {3, fixAt(2, 47.2), 1, 47.2},        // recording
        {3, fixAt(2, 47.2), 1, 47.2},        // the same fix again
        {3, fixAt(3, 47.3), 2, 47.3},       {5, fixAt(4, 47.4), 2, 47.4},  // paused
        {3, fixAt(4, 47.4), 2, 47.4},  // resumed on the fix already seen
        {3, fixAt(5, 47.5), 3, 47.5},
    };
    for (std::size_t index = 0; index < std::size(steps); ++index) {
        const auto& step = steps[index];
        context->updateActivityState(step.state);
        if (step.fix) context->updateWithTimedSegment(nullptr, step.fix);
        // Recalculation and location updates alternate to show that both add fixes by the same
        // rules.
        if (index % 2 == 0) {
            locations.triggerRecalculationOfStats();
        } else {
            locations.updateCurrentLocationStats();
        }
        SCOPED_TRACE(index);
        EXPECT_EQ(locations.allLocationDataOldestFirst().size(), step.listed);
        ASSERT_EQ(locations.currentLocation().has_value(), step.currentLatitude.has_value());
        if (step.currentLatitude) {
            EXPECT_EQ(locations.currentLocation()->latitude, *step.currentLatitude);
        }
    }
    EXPECT_EQ(locations.allLocationDataOldestFirst().back(), fixAt(5, 47.5));
}

TEST_F(StatsTest, LocationResetKeepsTheContextFixOnlyWhileRecording) {
    auto context = makeContext();
    context->setCurrentLocation(fixAt(1, 47.1));
    SMLocationRealTimeStats locations(context);
    EXPECT_TRUE(locations.allLocationDataOldestFirst().empty()) << "not recording";
    EXPECT_FALSE(locations.currentLocation());

    context->updateActivityState(SMActivity::kStateRecording);
    // A reset while recording starts the list with the context's current fix; before recording,
    // the list stays empty.
    locations.resetStats();
    ASSERT_EQ(locations.allLocationDataOldestFirst().size(), 1u);
    EXPECT_EQ(locations.currentLocation(), fixAt(1, 47.1));
    locations.triggerRecalculationOfStats();
    EXPECT_EQ(locations.allLocationDataOldestFirst().size(), 1u)
        << "the kept fix is not added again";
}

// The samples are added out of order, with a pause between them. The list comes back sorted by
// time, and the context's later fix at 50 s is neither listed nor made current.
TEST_F(StatsTest, LocationListOfAnIncompleteActivityIsItsSamplesOldestFirst) {
    auto context = makeContext();
    startActivity(*context);
    addSample({20, 0, 5, 402});
    addSample({10, 0, 5, 401});
    pauseAndResume(*context, 30, 40);
    addSample({40, 0, 5, 403});
    context->setCurrentLocation(fixAt(50, 47.9));
    SMLocationRealTimeStats locations(context);
    locations.resetStatsWithIncompleteActivity(activity);
    std::vector<double> altitudes;
    for (const auto& fix : locations.allLocationDataOldestFirst())
        altitudes.push_back(fix.altitude);
    EXPECT_EQ(altitudes, (std::vector<double>{401, 402, 403}));
    EXPECT_FALSE(locations.currentLocation());
}

}  // namespace
