/*
 * Tests SMRouteContentBuilder and SMMapKitVC with activities recorded through StoredRouteTest. The
 * builder makes one line per timed segment. It places split markers at whole kilometres or miles
 * along the lines, adds start, end, photo and position markers, and orders samples by the time
 * they were taken. markersOfKind filters the markers, and distanceAlong measures where a marker
 * sits along the drawn lines.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "data/gps_data.h"
#include "maps/map_kit_vc.h"
#include "maps/route_content.h"
#include "platform/ui/label_view.h"
#include "stored_route.h"
#include "tile_pictures.h"

namespace {

using platform::ui::Coordinate;
using platform::ui::MapMarker;
using testing_support::northward;

std::vector<MapMarker> markersOfKind(const SMRouteContent& content, const std::string& kind) {
    std::vector<MapMarker> found;
    for (const auto& marker : content.markers)
        if (marker.kind == kind) found.push_back(marker);
    return found;
}

platform::Location fixAt(const Coordinate& point) {
    // fixAt() wraps a coordinate in a Location with zero altitude and time, so
    // distanceFromLocation can measure between coordinates.
    return {point.latitude, point.longitude, 0, 5, 5, platform::Date(0)};
}

// Metres along the lines from their start to `point`, which must lie on one of them; the gaps
// between lines count nothing.
double distanceAlong(const SMRouteContent& content, const Coordinate& point) {
    double covered = 0;
    for (const auto& line : content.lines) {
        for (std::size_t i = 1; i < line.size(); ++i) {
            const auto from = fixAt(line[i - 1]);
            const auto to = fixAt(line[i]);
            const double step = to.distanceFromLocation(from);
            const double toPoint = fixAt(point).distanceFromLocation(from);
            const double rest = to.distanceFromLocation(fixAt(point));
            // A point lies on the step when the way through it is no longer than the step itself,
            // to within 1 cm. The result is the distance covered before this step plus the metres
            // from the step's start.
            if (std::abs(toPoint + rest - step) < 0.01) return covered + toPoint;
            // Steps are paired only within one line, so the jump between lines adds nothing.
            covered += step;
        }
    }
    ADD_FAILURE() << "the point lies on no line";
    return -1;
}

class RouteContentTest : public testing_support::StoredRouteTest {};

TEST_F(RouteContentTest, EachSegmentIsALineAndSplitsFallAtWholeUnitsOfTheUsersChoice) {
    // 1.5 km north, a pause in which the runner crossed 300 m east, then 1 km more north.
    const auto activity = record({northward(0, 1500, 100), northward(1500, 2500, 100, 300)});
    struct Case {
        int unit;
        std::vector<std::string> titles;
        std::vector<double> metres;
    };
    // The first line has 0 to 1500 m in 100 m steps, 16 points; the second has 1500 to 2500 m, 11
    // points. The 300 m crossed in the pause is not counted, so 2 km falls 500 m into the second
    // line. Only 1609.344 m fits for miles.
    const std::vector<Case> cases = {
        {1, {"1 km", "2 km"}, {1000, 2000}},
        {0, {"1 mi"}, {1609.344}},
    };
    for (const auto& test : cases) {
        const auto content = SMRouteContentBuilder::routeOfActivity(*activity, test.unit, true);
        ASSERT_EQ(content.lines.size(), 2u);
        EXPECT_EQ(content.lines[0].size(), 16u);
        EXPECT_EQ(content.lines[1].size(), 11u);
        // The lines do not join, so the map shows no stroke across the pause.
        EXPECT_NE(content.lines[0].back(), content.lines[1].front());
        const auto splits = markersOfKind(content, "split");
        ASSERT_EQ(splits.size(), test.titles.size()) << test.unit;
        for (std::size_t i = 0; i < splits.size(); ++i) {
            EXPECT_EQ(splits[i].title, test.titles[i]);
            EXPECT_NEAR(distanceAlong(content, splits[i].coordinate), test.metres[i], 0.5)
                << splits[i].title;
        }
        const auto start = markersOfKind(content, "start");
        const auto end = markersOfKind(content, "end");
        ASSERT_EQ(start.size(), 1u);
        ASSERT_EQ(end.size(), 1u);
        EXPECT_EQ(start[0].coordinate, content.lines[0].front());
        EXPECT_EQ(end[0].coordinate, content.lines[1].back());
    }
}

TEST_F(RouteContentTest, PhotosAreMarkedWhereTheyWereTakenAndARecordingHasNoEndYet) {
    const auto activity = record({northward(0, 300, 100)});
    // samples[2] is the fix 200 m north.
    const auto samples = dao.getOrderGPSDataForActivity(activity, true);
    ASSERT_TRUE(
        dao.createSMPhotoWithActivity(activity, samples[2], testing_support::makeTilePng(90)));
    dao.saveUpdates();

    // With false as the last argument, the content has no end marker and no split markers.
    const auto content = SMRouteContentBuilder::routeOfActivity(*activity, 1, false);
    const auto photos = markersOfKind(content, "photo");
    ASSERT_EQ(photos.size(), 1u);
    EXPECT_EQ(photos[0].coordinate, (Coordinate{samples[2]->latitude(), samples[2]->longitude()}));
    EXPECT_EQ(photos[0].title, "Photo");
    EXPECT_TRUE(markersOfKind(content, "end").empty());
    EXPECT_TRUE(markersOfKind(content, "split").empty());

    auto live = content;
    // markPosition works on a copy, adding a position marker 350 m north without adding an end
    // marker.
    SMRouteContentBuilder::markPosition(live,
                                        testing_support::placeAt({350}, environment.clock().now()));
    const auto position = markersOfKind(live, "position");
    ASSERT_EQ(position.size(), 1u);
    // The offset back in degrees is 350 / 111250 north of 52°, matching placeAt.
    EXPECT_NEAR(position[0].coordinate.latitude, 52.0 + 350 / 111'250.0, 1e-9);
    EXPECT_TRUE(markersOfKind(live, "end").empty());
}

// Samples of one instant keep the order they were made in; one not saved yet is drawn too.
TEST_F(RouteContentTest, SamplesStoredOutOfOrderAreDrawnInTheOrderTheyWereTaken) {
    // The activity is built by hand so each sample's time can be set out of order.
    auto activity = dao.addActivityWithStartTime(environment.clock().now(), type);
    auto segment = dao.addTimedSegmentWithStartTime(environment.clock().now(), activity);
    const auto now = environment.clock().now();
    // Seconds after the start, metres north.
    for (const auto& [seconds, north] :
         std::vector<std::pair<double, double>>{{20, 200}, {0, 0}, {10, 100}, {10, 150}}) {
        dao.addGPSDataToActivity(
            activity, segment,
            testing_support::placeAt({north}, now.dateByAddingTimeInterval(seconds)), 0);
    }
    // This sample at 5 s and 50 m is made but not saved. The first pass shows it is drawn before
    // any save.
    dao.newGPSDataForActivity(activity, segment,
                              testing_support::placeAt({50}, now.dateByAddingTimeInterval(5)), 0);
    for (const bool saved : {false, true}) {
        if (saved) dao.saveUpdates();
        const auto content = SMRouteContentBuilder::routeOfActivity(*activity, 1, true);
        ASSERT_EQ(content.lines.size(), 1u);
        std::vector<double> norths;
        for (const auto& point : content.lines[0])
            norths.push_back(std::round((point.latitude - 52.0) * 111'250.0));
        EXPECT_EQ(norths, (std::vector<double>{0, 50, 100, 150, 200})) << "saved " << saved;
    }
}

TEST_F(RouteContentTest, TheRouteMapShowsTheRouteOverTheChosenSourceFramedToIt) {
    useMiles(true);
    // With miles chosen, the 2000 m plus 500 m route holds one split, at 1609 m.
    const auto activity = record({northward(0, 2000, 100), northward(2000, 2500, 100, 200)});
    auto screen = SMMapKitVC::initVCWithActivity(activity);
    screen->loadViewIfNeeded();
    ASSERT_TRUE(screen->mapView());
    const auto& map = *screen->mapView();
    EXPECT_EQ(map.routeLines().size(), 2u);
    EXPECT_EQ(markersOfKind(screen->routeContent(), "split").size(), 1u);
    EXPECT_EQ(map.markers(), screen->routeContent().markers);
    const auto json = map.toJson();
    // The map JSON uses the first tile source, frames the route, uses an imperial scale and has
    // text for when tiles are missing.
    EXPECT_EQ(json["tiles"]["url"], "/tiles/openstreetmap/{z}/{x}/{y}.png");
    EXPECT_TRUE(json["fitRoute"].get<bool>());
    EXPECT_TRUE(json["imperialScale"].get<bool>());
    EXPECT_EQ(json["offlineText"], "Map offline: no tiles here");
    EXPECT_EQ(json["lines"].size(), 2u);
    EXPECT_EQ(screen->title(), "Route");
}

// An activity with no segments has no route, so the screen shows one label instead of a map view.
TEST_F(RouteContentTest, AnActivityWithoutARouteSaysSo) {
    const auto activity = record({});
    auto screen = SMMapKitVC::initVCWithActivity(activity);
    screen->loadViewIfNeeded();
    EXPECT_FALSE(screen->mapView());
    ASSERT_EQ(screen->subviews().size(), 1u);
    const auto* label = dynamic_cast<const platform::ui::LabelView*>(screen->subviews()[0].get());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "This activity has no recorded route to show on a map.");
}

}  // namespace
