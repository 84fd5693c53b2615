/*
 * Draws the pace or speed history page: one bar per entry of the recorder's paceSpeedIntervals,
 * then two rounded boxes with the average and the last minute's figure for the chosen stat type.
 * Redraws are gated by redrawWatch_, which is asked on every willUpdate whether the recorder's
 * elapsed whole second moved.
 */
#include "dashboard/timer_historic_stats_sub_panel_view.h"

#include <cmath>

#include "dashboard/panel_readings.h"
#include "dashboard/panel_style.h"
#include "dashboard/stats_strings_builder.h"
#include "platform/environment.h"
#include "recording/activity_recorder.h"

using platform::ui::GraphicsContext;
using platform::ui::Point;
using platform::ui::Rect;
using Builder = SMStatsStringsBuilder;

namespace {

// Bars are placed one pitch apart, so each 10.5-point bar leaves a 5-point gap before the next.
constexpr double kBarPitch = 15.5;
constexpr double kBarWidth = 10.5;
constexpr double kBarBase = 45;
// A bar of 100 (twice the average) stands 36 points high.
constexpr double kBarScale = 0.35;

}  // namespace

SMTimerHistoricStatsSubPanelView::SMTimerHistoricStatsSubPanelView(
    Rect frame, const SMActivityRecorder& activityRecorder, StatType statType)
    : SMTimerSubPanelView(frame, activityRecorder), statType_(statType) {
    setNeedsDisplay();
}

std::string SMTimerHistoricStatsSubPanelView::title() const {
    return platform::localizedString(statType_ == kPace ? kPaceTitleKey : kSpeedTitleKey);
}

bool SMTimerHistoricStatsSubPanelView::willUpdate() {
    return redrawWatch_.changed(activityRecorder_);
}

void SMTimerHistoricStatsSubPanelView::drawContentInContext(GraphicsContext& context,
                                                            Point origin) {
    const auto& metrics = activityRecorder_.realTimeActivityStats()->usersCurrentMetrics();
    const Point chart{origin.x + 10, origin.y};
    // The shadow is bracketed by saveGState and restoreGState, so the boxes and text drawn after
    // the bars carry no shadow.
    context.saveGState();
    context.setShadow(platform::ui::Shadow{{1, 1, 1, 0.5}, {0, 0}, 5});
    context.setFillColor(dashboard_style::kValueColor);
    const auto& bars = metrics.paceSpeedIntervals();
    for (std::size_t k = 0; k < bars.size(); ++k) {
        // Height is the entry times kBarScale plus 1, so an entry of 0 still shows a 1-point bar
        // and an entry of 100 gives 36. Every bar's bottom sits on the baseline 45 points below
        // the chart top, and the bar grows upwards from there.
        const double height = bars[k] * kBarScale + 1;
        context.fillRect({chart.x + 2 + kBarPitch * static_cast<double>(k),
                          chart.y + kBarBase - height, kBarWidth, height});
    }
    context.restoreGState();

    const bool pace = statType_ == kPace;
    // The same metrics feed both boxes; only the statistic references differ between pace and
    // speed.
    const auto average = Builder::getStatsStringWithStatRef(
        pace ? Builder::kStatAveragePace : Builder::kStatAverageSpeed, metrics);
    const auto lastMinute = Builder::getStatsStringWithStatRef(
        pace ? Builder::kStatLastMinuteAvgPace : Builder::kStatLastMinuteAvgSpeed, metrics);
    context.setFillColor(dashboard_style::kTrackColor);
    // The boxes start at y+48, just under the bars' 45-point baseline. They are 140 wide with 10
    // points between them, and the text inside is inset 6 points.
    context.fillRoundedRect({chart.x, origin.y + 48, 140, 40}, 6);
    context.fillRoundedRect({chart.x + 150, origin.y + 48, 140, 40}, 6);
    dashboard_style::drawCaptionedStat(context, average, {chart.x + 6, origin.y + 50, 128, 0}, 20,
                                       10);
    dashboard_style::drawCaptionedStat(context, lastMinute, {chart.x + 156, origin.y + 50, 128, 0},
                                       20, 10, platform::ui::TextAlignment::right);
}
