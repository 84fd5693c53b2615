/*
 * Shows one summary report as a chart, with a switch between weekly and monthly. `viewDidLoad`
 * builds the switch and chart, then runs the monthly report. Each switch change reruns `report_`
 * with the chosen duration and hands its chart to the chart view. `runReport` keeps the switch
 * selection, the title and the report in step.
 */
#include "history/summary_report_vc.h"

namespace {

constexpr platform::ui::Rect kSegmentsFrame{40, 76, 240, 34};
constexpr platform::ui::Rect kChartFrame{6, 120, 308, 350};

}  // namespace

SMSummaryReportVC::SMSummaryReportVC(int reportType, std::string reportTitle)
    : reportTitle_(std::move(reportTitle)) {
    // The report type is fixed here; only the duration changes afterwards.
    report_.setReportType(reportType);
}

void SMSummaryReportVC::viewDidLoad() {
    segments_ = std::make_shared<platform::ui::SegmentedView>(
        kSegmentsFrame, std::vector<std::string>{kWeekly, kMonthly});
    segments_->setOnSelect([this](int index) { segmentValueChanged(index); });
    chart_ = std::make_shared<platform::ui::ChartView>(kChartFrame);
    chart_->setAnchor(platform::ui::Anchor::fill);
    addSubview(segments_);
    addSubview(chart_);
    // The switch gets no selection of its own, so this first run is what selects "Monthly".
    runReport(SMReport::kMonthly);
}

void SMSummaryReportVC::segmentValueChanged(int index) {
    // Index 0 is weekly and any other index is monthly.
    runReport(index == 0 ? SMReport::kWeekly : SMReport::kMonthly);
}

void SMSummaryReportVC::runReport(int duration) {
    segments_->setSelected(duration == SMReport::kWeekly ? 0 : 1);
    setTitle(reportTitle_ + " " + (duration == SMReport::kWeekly ? kWeekly : kMonthly));
    report_.setReportDuraton(duration);
    report_.runReport();
    // The chart is replaced whole on each run, so nothing from the previous duration remains.
    chart_->setChart(report_.chart());
}
