/*
 * Shows one activity's speed or pace as a chart. `viewDidLoad` builds the switch, the chart and
 * the busy label. `viewDidAppear` schedules a timer whose `loadData` reads the ordered GPS points
 * once; `showChart` then turns them, through `SMSpeedPaceSeries`, into chart values with
 * elapsed-time labels. The switch changes `reportType_` and redraws only after the data is loaded.
 * The `getReport…` methods build the same series as script call texts, with every text passed
 * through `scriptString`.
 */
#include "history/speed_elevation_graphs_vc.h"

#include "data/activity_dao.h"
#include "data/unit.h"
#include "formats/decimal_text.h"
#include "history/chart_palette.h"
#include "history/script_text.h"
#include "platform/environment.h"

namespace {

// The screen is 480 × 320 points sideways; the status and navigation bars take the top 64.
constexpr platform::ui::Rect kSegmentsFrame{120, 70, 240, 32};
constexpr platform::ui::Rect kChartFrame{8, 108, 464, 206};
constexpr platform::ui::Rect kLoadingFrame{0, 196, 480, 30};
// Paces and speeds are drawn to a thousandth at most, in plain digits whatever the locale, so a
// chart page never reads a grouping separator as the end of a value.
constexpr int kValueDecimals = 3;

}  // namespace

SMSpeedElevationGraphsVC::SMSpeedElevationGraphsVC(std::shared_ptr<SMActivity> selectedActivity)
    : selectedActivity_(std::move(selectedActivity)) {}

void SMSpeedElevationGraphsVC::viewDidLoad() {
    setTitle(platform::localizedString(kSpeedTitleKey));
    segments_ = std::make_shared<platform::ui::SegmentedView>(
        kSegmentsFrame, std::vector<std::string>{kSpeedSegment, kPaceSegment});
    // Segment 0 matches the default `reportType_` of 0, which `series` treats as speed like any
    // value other than `kPace`.
    segments_->setSelected(0);
    segments_->setOnSelect([this](int index) { segmentValueChanged(index); });
    chart_ = std::make_shared<platform::ui::ChartView>(kChartFrame);
    chart_->setAnchor(platform::ui::Anchor::fill);
    loading_ = std::make_shared<platform::ui::LabelView>(kLoadingFrame, kLoadingText);
    loading_->setAlignment(platform::ui::TextAlignment::center);
    addSubview(segments_);
    addSubview(chart_);
    addSubview(loading_);
}

void SMSpeedElevationGraphsVC::viewDidAppear() {
    // A screen that has loaded, or is still waiting on its timer, does not schedule again, so
    // returning to it keeps the samples read the first time.
    if (dataLoaded_ || loadTimer_) return;
    loadTimer_ = platform::env().runLoop->scheduleTimer(kLoadDelay, false,
                                                        [this](platform::Timer&) { loadData(); });
}

void SMSpeedElevationGraphsVC::viewWillDisappear() {
    // If the screen is left before the delay runs out, nothing is loaded. Because `dataLoaded_`
    // stays false, the next `viewDidAppear` schedules the load again.
    if (loadTimer_) loadTimer_->invalidate();
    loadTimer_.reset();
}

void SMSpeedElevationGraphsVC::loadData() {
    loadTimer_.reset();
    gpsDataArray_ = SMActivityDAO().getOrderGPSPointsForActivity(selectedActivity_, true);
    // Set before drawing, so later switch changes redraw and later appearances skip the load.
    dataLoaded_ = true;
    showChart();
}

void SMSpeedElevationGraphsVC::segmentValueChanged(int index) {
    // Index 0 gives `kSpeed` (1) and any other index gives `kPace` (2).
    reportType_ = index == 0 ? SMSpeedPaceSeries::kSpeed : SMSpeedPaceSeries::kPace;
    setTitle(platform::localizedString(index == 0 ? kSpeedTitleKey : kPaceTitleKey));
    // Before the data arrives only the title and type change; `loadData` then draws with whichever
    // type is set.
    if (dataLoaded_) showChart();
}

SMSpeedPaceSeries SMSpeedElevationGraphsVC::series() const {
    // The distance unit is read on every call, so both the chart and the script texts follow the
    // current unit setting.
    return SMSpeedPaceSeries::fromSamples(gpsDataArray_,
                                          reportType_ == SMSpeedPaceSeries::kPace
                                              ? SMSpeedPaceSeries::kPace
                                              : SMSpeedPaceSeries::kSpeed,
                                          SMUnit::getCurrentDistanceUnit());
}

std::string SMSpeedElevationGraphsVC::yAxisTitle() const {
    // Unit 1 is kilometres; any other value is shown as miles.
    const bool kilometres = SMUnit::getCurrentDistanceUnit() == 1;
    if (reportType_ == SMSpeedPaceSeries::kPace)
        return kilometres ? "mins per kms" : "mins per mile";
    return kilometres ? "kms per hour" : "miles per hour";
}

void SMSpeedElevationGraphsVC::showChart() {
    const auto points = series();
    platform::ui::Chart chart;
    chart.type = platform::ui::Chart::Type::line;
    chart.xTitle = kXAxisTitle;
    chart.yTitle = yAxisTitle();
    // A floor of 0 fits the data, since `fromSamples` turns every negative or non-finite value
    // into 0.
    chart.yMin = 0;
    platform::ui::ChartSeries line{kSeriesName, {}, chartColor(0)};
    line.values.reserve(points.values.size());
    chart.labels.reserve(points.elapsed.size());
    // `values` and `elapsed` have one entry per sample, so each point gets its own time label,
    // e.g. elapsed 0, 5 and 10 seconds formatted as times.
    for (std::size_t i = 0; i < points.values.size(); ++i) {
        line.values.push_back(points.values[i]);
        chart.labels.push_back(SMUnit::formatNSTimeIntervalAsNSString(points.elapsed[i]));
    }
    chart.series.push_back(std::move(line));
    chart_->setChart(std::move(chart));
    // The busy note goes on the first draw and stays hidden on later redraws.
    loading_->setHidden(true);
}

std::string SMSpeedElevationGraphsVC::getReportYAxisJavascript() const {
    return "setYAxis(" + scriptString(yAxisTitle()) + ");";
}

std::string SMSpeedElevationGraphsVC::getReportXAxisJavascript() const {
    return "setXAxis(" + scriptString(kXAxisTitle) + ");";
}

std::pair<std::string, std::string> SMSpeedElevationGraphsVC::getReportSeriesJavascript() const {
    const auto points = series();
    std::string values;
    std::string labels;
    for (std::size_t i = 0; i < points.values.size(); ++i) {
        // A comma goes before every item but the first. An activity without samples gives `data:
        // []` and `setXAxisCategories([]);`.
        if (i) {
            values += ",";
            labels += ",";
        }
        values += formats::roundedText(points.values[i], kValueDecimals);
        // Time labels are texts, so each one is escaped; the values are bare numbers.
        labels += scriptString(SMUnit::formatNSTimeIntervalAsNSString(points.elapsed[i]));
    }
    return {"setSeries([{ name: " + scriptString(kSeriesName) + ", data: [" + values + "]}])",
            "setXAxisCategories([" + labels + "]);"};
}
