/*
 * Checks the speed and pace series built from an activity's GPS samples, and the screen that
 * charts them. GraphTest stores a one-kilometre running activity with one timed segment and one
 * GPS point per sample. open makes the graph screen the root of a new navigation stack and runs
 * the loop until idle. The first test computes the series directly through SMSpeedPaceSeries. The
 * second waits out the screen's load delay, then switches between the two series through the
 * segmented control and compares the chart and the JavaScript that the screen produces.
 */
#include <gtest/gtest.h>

#include "history/speed_elevation_graphs_vc.h"
#include "history_fixture.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"

namespace {

using history_test::HistoryTest;

class GraphTest : public HistoryTest {
  protected:
    // Samples at these seconds after the start, each with the metres since the one before.
    std::shared_ptr<SMActivity> activityWith(
        const std::vector<std::pair<double, double>>& samples) {
        const platform::Date start(1'750'000'000);
        auto run = addActivity(running, start, {.km = 1});
        SMActivityDAO dao;
        auto segment = dao.addTimedSegmentWithStartTime(start, run);
        // Each point is stamped with the start plus its offset in seconds and carries the metres
        // covered since the previous point.
        for (const auto& [seconds, metres] : samples) {
            const auto time = start.dateByAddingTimeInterval(seconds);
            dao.addGPSDataToActivity(run, segment, platform::Location{52.5, 13.4, 30, 5, 5, time},
                                     metres);
        }
        return run;
    }
    std::shared_ptr<SMSpeedElevationGraphsVC> open(const std::shared_ptr<SMActivity>& activity) {
        auto graph = std::make_shared<SMSpeedElevationGraphsVC>(activity);
        // Kept in the fixture so the navigation stack lives as long as the test.
        navigation = std::make_shared<platform::ui::NavigationController>(graph);
        platform::ui::Application::shared().setRootNavigationController(navigation);
        // Running until idle lets the showing steps finish, while the delayed load still waits on
        // the clock.
        environment.loop().runUntilIdle();
        return graph;
    }

    std::shared_ptr<SMActivityType> running = addType("Running");
    std::shared_ptr<platform::ui::NavigationController> navigation;
};

TEST_F(GraphTest, SpeedAndPacePerSample) {
    struct Case {
        std::string name;
        std::vector<std::pair<double, double>> samples;
        int unit;
        std::vector<double> speeds;
        std::vector<double> paces;
        std::vector<std::string> labels;
    };
    // Speeds are per hour and paces are seconds per unit: 100 m in 10 s is 10 m/s, 36 km/h and one
    // kilometre in 100 s. In miles, 50 m in 10 s gives about 11.1847 mph and a mile in about 321.9
    // s, listed as 322. 3599 m in 3599 s is 3.6 km/h or 1000 s per km, and labels gain hours once
    // past 59:59. The first sample and a gap of zero seconds read 0.
    const std::vector<Case> cases = {
        {"one sample", {{0, 0}}, 1, {0}, {0}, {"00:00"}},
        {"10 m/s then a standstill",
         {{0, 0}, {10, 100}, {20, 0}},
         1,
         {0, 36, 0},
         {0, 100, 0},
         {"00:00", "00:10", "00:20"}},
        {"in miles", {{0, 0}, {10, 50}}, 0, {0, 11.184681}, {0, 322}, {"00:00", "00:10"}},
        {"two samples at one time", {{0, 0}, {0, 5}}, 1, {0, 0}, {0, 0}, {"00:00", "00:00"}},
        {"past an hour",
         {{0, 0}, {3599, 3599}, {3601, 2}},
         1,
         {0, 3.6, 3.6},
         {0, 1000, 1000},
         {"00:00", "59:59", "01:00:01"}},
    };
    for (const auto& c : cases) {
        // The stored preference is set to the same unit that fromSamples receives.
        setDistanceUnit(c.unit);
        SMActivityDAO dao;
        const auto samples = dao.getOrderGPSPointsForActivity(activityWith(c.samples), true);
        const auto speed =
            SMSpeedPaceSeries::fromSamples(samples, SMSpeedPaceSeries::kSpeed, c.unit);
        const auto pace = SMSpeedPaceSeries::fromSamples(samples, SMSpeedPaceSeries::kPace, c.unit);
        ASSERT_EQ(speed.values.size(), c.speeds.size()) << c.name;
        for (std::size_t i = 0; i < c.speeds.size(); ++i) {
            EXPECT_NEAR(speed.values[i], c.speeds[i], 1e-4) << c.name << " " << i;
            // Pace is compared exactly, so its values must match the whole numbers listed.
            EXPECT_EQ(pace.values[i], c.paces[i]) << c.name << " " << i;
            // Each label is the sample's elapsed time, formatted by SMUnit.
            EXPECT_EQ(SMUnit::formatNSTimeIntervalAsNSString(speed.elapsed[i]), c.labels[i])
                << c.name;
        }
    }
}

TEST_F(GraphTest, LoadsAMomentAfterShowingAndSwitchesBetweenSpeedAndPace) {
    auto graph = open(activityWith({{0, 0}, {10, 100}, {20, 50}}));
    EXPECT_TRUE(graph->prefersLandscape());
    EXPECT_FALSE(graph->dataLoaded());
    // Half the delay leaves the data unloaded; the second half reaches the moment and loads it.
    environment.loop().fastForwardBy(SMSpeedElevationGraphsVC::kLoadDelay / 2);
    EXPECT_FALSE(graph->dataLoaded()) << "just before the moment";
    environment.loop().fastForwardBy(SMSpeedElevationGraphsVC::kLoadDelay / 2);
    ASSERT_TRUE(graph->dataLoaded());

    struct Step {
        int index;
        std::string title;
        std::string yAxis;
        std::vector<double> values;
        std::string series;
    };
    // Samples of 100 m and then 50 m per 10 s give paces of 100 and 200 s per kilometre and speeds
    // of 36 and 18 km/h; pace is selected first at index 1, then speed at index 0.
    const std::vector<Step> steps = {
        {1,
         platform::localizedString(SMSpeedElevationGraphsVC::kPaceTitleKey),
         "mins per kms",
         {0, 100, 200},
         "setSeries([{ name: 'Pace', data: [0.000,100.000,200.000]}])"},
        {0,
         platform::localizedString(SMSpeedElevationGraphsVC::kSpeedTitleKey),
         "kms per hour",
         {0, 36, 18},
         "setSeries([{ name: 'Pace', data: [0.000,36.000,18.000]}])"},
    };
    for (const auto& step : steps) {
        std::string error;
        // The selection reaches the screen as a select event on its segmented view.
        ASSERT_TRUE(graph->segmentedView()->handleEvent("select", {{"index", step.index}}, error))
            << error;
        EXPECT_EQ(graph->title(), step.title);
        const auto& chart = graph->chartView()->chart();
        EXPECT_EQ(chart.yTitle, step.yAxis);
        EXPECT_EQ(graph->getReportYAxisJavascript(), "setYAxis('" + step.yAxis + "');");
        EXPECT_EQ(chart.labels, (std::vector<std::string>{"00:00", "00:10", "00:20"}));
        ASSERT_EQ(chart.series.size(), 1u);
        for (std::size_t i = 0; i < step.values.size(); ++i)
            EXPECT_NEAR(*chart.series[0].values[i], step.values[i], 1e-4);
        // getReportSeriesJavascript returns a pair: the series script and the x-axis categories
        // script built from the same time labels.
        EXPECT_EQ(graph->getReportSeriesJavascript().first, step.series);
        EXPECT_EQ(graph->getReportSeriesJavascript().second,
                  "setXAxisCategories(['00:00','00:10','00:20']);");
    }
    EXPECT_EQ(graph->getReportXAxisJavascript(), "setXAxis('Time');");
}

}  // namespace
