/*
 * Tests SMMapDashboardVC attached to the recorder of the RecorderTest fixture. The position marker
 * and the map centre follow each fix. The drawn route is reread only once kRouteRefreshSeconds
 * have passed. A user pan stops the following until the follow button is pressed, and a pause
 * starts a new route line. The helpers read the map view's markers and lines, and pan() sends a
 * region event the way a user's drag would.
 */
#include <gtest/gtest.h>

#include "../recording/recorder_test_support.h"
#include "maps/map_dashboard_vc.h"

namespace {

using platform::ui::Coordinate;

class LiveMapTest : public recording_test::RecorderTest {
  protected:
    // The screen is made with the fixture at construction, before any step of a test, so it sees
    // every fix from the first one.
    std::shared_ptr<SMMapDashboardVC> live = SMMapDashboardVC::initWithActivityRecorder(recorder);

    // lastFix() returns the fixture's current fix as a map coordinate, for comparing with the
    // marker and the centre.
    Coordinate lastFix() {
        const auto fixNow = fix(north);
        return {fixNow.latitude, fixNow.longitude};
    }
    std::optional<Coordinate> positionMarker() {
        for (const auto& marker : live->mapView()->markers())
            if (marker.kind == "position") return marker.coordinate;
        return std::nullopt;
    }
    std::size_t pointsDrawn() {
        std::size_t points = 0;
        for (const auto& line : live->mapView()->routeLines()) points += line.size();
        return points;
    }
    // The "region" event moves the map to 51° N 4° E at zoom 12. The error text, if any, explains
    // a refused event.
    void pan() {
        std::string error;
        ASSERT_TRUE(live->mapView()->handleEvent(
            "region", {{"latitude", 51.0}, {"longitude", 4.0}, {"zoom", 12}}, error))
            << error;
    }
};

TEST_F(LiveMapTest, TheMapFollowsEveryFixAndTheRouteGrowsEveryFewSeconds) {
    becomeReady();
    ASSERT_TRUE(positionMarker());
    EXPECT_EQ(*positionMarker(), lastFix());
    EXPECT_EQ(live->mapView()->center(), lastFix());
    EXPECT_EQ(live->mapView()->zoom(), SMMapDashboardVC::kFollowZoom);

    startRecording();
    for (int i = 0; i < 6; ++i) {
        advance(1);
        move(20);
        EXPECT_EQ(*positionMarker(), lastFix());
        EXPECT_EQ(live->mapView()->center(), lastFix());
    }
    // The lambda recounts on each call, so it tracks samples stored after this point.
    const auto stored = [this] { return samples(recorder->currentActivity()).size(); };
    const auto drawn = pointsDrawn();
    // After six one-second moves at least 4 points are drawn, but never more than are stored,
    // because the route lags behind the store.
    EXPECT_GE(drawn, 4u);
    EXPECT_LE(drawn, stored());
    // Within the refresh time the route stays as read; the first fix after it brings every
    // sample stored meanwhile.
    advance(SMMapDashboardVC::kRouteRefreshSeconds - 2);
    move(20);
    EXPECT_EQ(pointsDrawn(), drawn);
    EXPECT_GT(stored(), drawn);
    advance(2);
    move(20);
    EXPECT_EQ(pointsDrawn(), stored());
}

TEST_F(LiveMapTest, AMoveByTheUserStopsTheFollowingUntilTheyAskForItAgain) {
    startRecording();
    move();
    ASSERT_TRUE(live->isFollowing());
    EXPECT_TRUE(live->followButton()->hidden());

    pan();
    EXPECT_FALSE(live->isFollowing());
    EXPECT_FALSE(live->followButton()->hidden());
    move(30);
    // After the pan the centre stays where the user put it, while the marker still follows each
    // fix.
    EXPECT_EQ(live->mapView()->center(), (Coordinate{51.0, 4.0}));
    EXPECT_EQ(*positionMarker(), lastFix());

    live->followButton()->press();
    EXPECT_TRUE(live->isFollowing());
    EXPECT_TRUE(live->followButton()->hidden());
    EXPECT_EQ(live->mapView()->center(), lastFix());
    // The zoom the user chose stays.
    EXPECT_EQ(live->mapView()->zoom(), 12);
}

TEST_F(LiveMapTest, APauseStartsANewLine) {
    startRecording();
    for (int i = 0; i < 3; ++i) move();
    recorder->pauseResumeButtonPressed();
    move(200);
    recorder->pauseResumeButtonPressed();
    for (int i = 0; i < 3; ++i) move();
    // Waiting the refresh time makes the next move() redraw the route, so both lines are read.
    advance(SMMapDashboardVC::kRouteRefreshSeconds);
    move();
    const auto& lines = live->mapView()->routeLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FALSE(lines[0].empty());
    EXPECT_FALSE(lines[1].empty());
}

}  // namespace
