/*
 * Checks Location's geodesic distance and its coordinate check. A ScriptedLocationSource then
 * reports to a collecting delegate to check the delivery rules: fixes and errors pass only while
 * updating, and each update carries the previous delivered fix except the first after a start. A
 * distance filter drops fixes too close to the last delivered one, and fixes without a valid
 * coordinate are never passed on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "location_test_support.h"
#include "platform/location.h"
#include "platform/scripted_location_source.h"
#include "platform/test_environment.h"

using platform::Location;

namespace {

Location at(double latitude, double longitude, double horizontalAccuracy = 5) {
    // The other fields take fixed values, so fixes made from equal arguments compare equal, which
    // the check on the previous fix needs.
    return Location{latitude, longitude, 0, horizontalAccuracy, -1, platform::Date(0)};
}

TEST(LocationTest, MeasuresGeodesicDistancesOnTheEllipsoid) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        Location from, to;
        double metres, tolerance;
    };
    // Each case is measured in both directions. On the ellipsoid a degree of longitude at the
    // equator (111319.491 m) is longer than a degree of latitude there (110574.389 m). The
    // antimeridian case must take the one-degree way round.
    const Case cases[] = {
        // Long lines where a sphere would be off by kilometres.
        {"New York to London", at(40.6, -73.8), at(51.6, -0.5), 5551759.400, 0.001},
        {"a degree of latitude at the equator", at(0, 0), at(1, 0), 110574.389, 0.001},
        {"a degree of longitude at the equator", at(0, 0), at(0, 1), 111319.491, 0.001},
        {"across the antimeridian", at(0, 179.5), at(0, -179.5), 111319.491, 0.001},
        {"the same place", at(52.85, 5.31), at(52.85, 5.31), 0, 0},
        {"no distance to a fix without a coordinate", at(52.85, 5.31), at(nan, 5.31), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.from.distanceFromLocation(c.to), c.metres, c.tolerance);
        EXPECT_NEAR(c.to.distanceFromLocation(c.from), c.metres, c.tolerance);
    }
}

TEST(LocationTest, TellsAValidCoordinate) {
    const double inf = std::numeric_limits<double>::infinity();
    // The bounds are inclusive: ±90 and ±180 pass, while anything beyond them, NaN or infinity
    // fails.
    EXPECT_TRUE(at(90, 180).hasValidCoordinate());
    EXPECT_TRUE(at(-90, -180).hasValidCoordinate());
    EXPECT_FALSE(at(90.0001, 0).hasValidCoordinate());
    EXPECT_FALSE(at(0, -180.5).hasValidCoordinate());
    EXPECT_FALSE(at(std::nan(""), 0).hasValidCoordinate());
    EXPECT_FALSE(at(0, inf).hasValidCoordinate());
}

class LocationServiceTest : public ::testing::Test {
  protected:
    // The delegate is attached before each test body runs, so no callback is missed.
    void SetUp() override { source.setDelegate(&delegate); }

    platform::TestEnvironment environment;
    platform::ScriptedLocationSource& source = environment.locationSource();
    quenta_test::CollectingDelegate delegate;
};

TEST_F(LocationServiceTest, DeliversOnlyWhileUpdatingAndHandsOverThePreviousFix) {
    // Before startUpdatingLocation the source drops both the fix and the error; neither shows up
    // later.
    source.sendLocation(at(52.0, 5.0));
    source.sendError(platform::kLocationErrorDenied, "denied");
    EXPECT_TRUE(delegate.updates.empty());
    EXPECT_TRUE(delegate.errors.empty());

    source.startUpdatingLocation();
    source.sendLocation(at(52.0, 5.0));
    source.sendLocation(at(52.001, 5.0));
    source.sendError(platform::kLocationErrorDenied, "denied");
    ASSERT_EQ(delegate.updates.size(), 2u);
    EXPECT_FALSE(delegate.updates[0].previous.has_value());
    EXPECT_EQ(delegate.updates[1].previous, at(52.0, 5.0));
    ASSERT_EQ(delegate.errors.size(), 1u);
    EXPECT_EQ(delegate.errors[0].code, platform::kLocationErrorDenied);
    EXPECT_EQ(delegate.errors[0].domain, platform::kLocationErrorDomain);

    // A restart begins a fresh sequence: the first fix after it has no previous one.
    source.stopUpdatingLocation();
    source.startUpdatingLocation();
    source.sendLocation(at(52.002, 5.0));
    ASSERT_EQ(delegate.updates.size(), 3u);
    EXPECT_FALSE(delegate.updates[2].previous.has_value());
    EXPECT_EQ(source.startCount(), 2);
    EXPECT_EQ(source.stopCount(), 1);
}

TEST_F(LocationServiceTest, DistanceFilterDropsFixesCloserThanItToTheLastDelivered) {
    source.setDistanceFilter(3.0);
    source.startUpdatingLocation();
    // 0.00001 degree of latitude is about 1.1 m here.
    const double step = 0.00001;
    // With a 3 m filter, +1 step (about 1.1 m) and +2 steps (2.2 m) from 52.0 are dropped. +3
    // steps (3.3 m) is delivered and becomes the new reference, so +5 steps, 2.2 m past it, is
    // dropped as well.
    const double latitudes[] = {52.0, 52.0 + step, 52.0 + 2 * step, 52.0 + 3 * step,
                                52.0 + 5 * step};
    for (double latitude : latitudes) source.sendLocation(at(latitude, 5.0));

    ASSERT_EQ(delegate.updates.size(), 2u);
    EXPECT_DOUBLE_EQ(delegate.updates[0].location.latitude, 52.0);
    // 3 steps are 3.3 m from the first: at least the filter, so delivered.
    EXPECT_DOUBLE_EQ(delegate.updates[1].location.latitude, 52.0 + 3 * step);
    EXPECT_GE(delegate.updates[1].location.distanceFromLocation(delegate.updates[0].location), 3.0);
}

TEST_F(LocationServiceTest, NeverDeliversAFixWithoutAValidCoordinate) {
    source.startUpdatingLocation();
    source.sendLocation(at(std::nan(""), 5.0));
    source.sendLocation(at(52.0, std::numeric_limits<double>::infinity()));
    source.sendLocation(at(91.0, 5.0));
    EXPECT_TRUE(delegate.updates.empty());
}

}  // namespace
