/*
 * Draws the interval-training sub panel: a grid of five labelled level lines, up to five pace bars
 * placed in fixed slots around the current interval with a marker under the middle one, and two
 * boxed readings below. drawContentInContext draws the chart first and the readings after.
 * drawIntervalGraphInContext draws the grid and hands each slot to drawInterval, which sizes the
 * bar with barHeight and fades it with barAlpha. willUpdate lets the owner skip redraws until
 * redrawWatch_ reports a change.
 */
#include "dashboard/training_interval_sub_panel_view.h"

#include <cstdio>

#include "dashboard/panel_readings.h"
#include "dashboard/panel_style.h"
#include "dashboard/stats_strings_builder.h"
#include "data/pace_interval.h"
#include "platform/environment.h"
#include "recording/activity_recorder.h"
#include "stats/interval_training_real_time_stats.h"

using platform::ui::GraphicsContext;
using platform::ui::Point;
using platform::ui::Rect;
using platform::ui::TextAlignment;
using Builder = SMStatsStringsBuilder;

namespace {

// One grid line per level 0 to 4. With kFirstLineY at 18 and 42 points per level, the last line
// lands at 18 + 4 × 42 = 186, which is kBaseline, so the bars stand on the bottom line.
constexpr int kLevels = 5;
constexpr double kFirstLineY = 18;

// Builds the localized caption for grid line `level` from kYAxisKeyFormat; snprintf cuts off a key
// longer than 95 characters rather than overrunning the buffer.
std::string yAxisLabel(int level) {
    char key[96];
    std::snprintf(key, sizeof key, SMTrainingIntervalSubPanelView::kYAxisKeyFormat, level);
    return platform::localizedString(key);
}

// Picks the statistic that labels a bar: kilometre and mile intervals show their distance in that
// unit, and every other type, timed or unknown, shows its time.
int amountStatRef(const SMPaceInterval& interval) {
    switch (interval.type()) {
        case SMPaceInterval::kKilometreInterval:
            return Builder::kStatIntervalDistanceKm;
        case SMPaceInterval::kMileInterval:
            return Builder::kStatIntervalDistanceMiles;
        default:
            return Builder::kStatIntervalTime;
    }
}

}  // namespace

SMTrainingIntervalSubPanelView::SMTrainingIntervalSubPanelView(
    Rect frame, const SMActivityRecorder& activityRecorder)
    : SMTimerSubPanelView(frame, activityRecorder) {
    // Marks the view for a first draw without waiting for redrawWatch_ to report a change.
    setNeedsDisplay();
}

std::string SMTrainingIntervalSubPanelView::title() const {
    return platform::localizedString(kTitleKey);
}

bool SMTrainingIntervalSubPanelView::willUpdate() {
    return redrawWatch_.changed(activityRecorder_);
}

// Example: an interval of pace 2 stands 2 × 42 + 42 = 126 points high. An interval with no pace is
// drawn at the height of kStopPace.
double SMTrainingIntervalSubPanelView::barHeight(const SMPaceInterval& interval) {
    return static_cast<double>(interval.pace().value_or(SMPaceInterval::kStopPace)) * kLevelHeight +
           kLevelHeight;
}

void SMTrainingIntervalSubPanelView::drawContentInContext(GraphicsContext& context, Point origin) {
    // The chart sits 10 points right of the panel edge so the level captions drawn at chart.x − 8
    // stay inside the panel.
    const Point chart{origin.x + 10, origin.y};
    drawIntervalGraphInContext(context, chart);
    const auto& metrics = activityRecorder_.realTimeActivityStats()->usersCurrentMetrics();
    const auto average = Builder::getStatsStringWithStatRef(Builder::kStatAveragePace, metrics);
    const auto speed = Builder::getStatsStringWithStatRef(Builder::kStatCurrentSpeed, metrics);
    context.setFillColor(dashboard_style::kTrackColor);
    // Two 140 × 42 boxes sit side by side at 150-point spacing, 13 points below the chart baseline
    // (199 against 186). The captions are inset 6 points in each box.
    context.fillRoundedRect({origin.x, origin.y + 199, 140, 42}, 6);
    context.fillRoundedRect({origin.x + 150, origin.y + 199, 140, 42}, 6);
    dashboard_style::drawCaptionedStat(context, average, {origin.x + 6, origin.y + 201, 128, 0}, 20,
                                       10);
    dashboard_style::drawCaptionedStat(context, speed, {origin.x + 156, origin.y + 201, 128, 0}, 20,
                                       10, TextAlignment::right);
}

void SMTrainingIntervalSubPanelView::drawIntervalGraphInContext(GraphicsContext& context,
                                                                Point chart) {
    context.setStrokeColor(dashboard_style::kTrackColor);
    context.setLineWidth(1);
    for (int level = 0; level < kLevels; ++level) {
        const double y = chart.y + kFirstLineY + kLevelHeight * level;
        context.strokePath({{chart.x + 25, y}, {chart.x + 270, y}});
        context.setFillColor(dashboard_style::kCaptionColor);
        context.drawText(yAxisLabel(level), {chart.x - 8, y - 8, 34, 14},
                         dashboard_style::kValueFont, 10);
    }
    const auto intervals =
        activityRecorder_.realTimeActivityStats()->intervalTrainingRealTimeStats();
    // Without interval stats only the empty grid is drawn, with no bars and no marker.
    if (!intervals) return;
    // Slots 0 to 4 run left to right, from two intervals back to two ahead. The priority sets the
    // fade as alpha 1 − 0.2 × priority: 0.2 at the outer slots, 0.4 left of centre, 1 for the
    // current interval and 0.6 right of centre.
    drawInterval(intervals->previousPaceIntervalSlot2(), 0, 4, context, chart);
    drawInterval(intervals->previousPaceIntervalSlot3(), 1, 3, context, chart);
    drawInterval(intervals->currentInterval(), 2, 0, context, chart);
    drawInterval(intervals->futurePaceIntervalSlot1(), 3, 2, context, chart);
    drawInterval(intervals->futurePaceIntervalSlot2(), 4, 4, context, chart);
    // The centre of slot 2 is chart.x + 35 + 2 × 45 + 15 = chart.x + 140. The triangle below it
    // points up, runs from 3 to 10 points under the baseline and is 12 points wide.
    const double middle = chart.x + kFirstBarX + kBarPitch * 2 + kBarWidth / 2;
    context.setFillColor(dashboard_style::kAccentColor);
    context.fillPath({{middle, chart.y + kBaseline + 3},
                      {middle - 6, chart.y + kBaseline + 10},
                      {middle + 6, chart.y + kBaseline + 10}});
}

void SMTrainingIntervalSubPanelView::drawInterval(const std::shared_ptr<SMPaceInterval>& interval,
                                                  int slot, int priority, GraphicsContext& context,
                                                  Point chart) {
    // A missing interval leaves its slot empty.
    if (!interval) return;
    const double height = barHeight(*interval);
    // Example: slot 4 starts at chart.x + 35 + 180 = 215 and ends at 245, inside the grid lines
    // that run to 270.
    const double x = chart.x + kFirstBarX + kBarPitch * slot;
    // Bars grow upward from kBaseline, so the top is the baseline minus the height.
    const double top = chart.y + kBaseline - height;
    context.setFillColor({1, 1, 1, barAlpha(priority)});
    context.fillRect({x, top, kBarWidth, height});
    // Value and unit are written in black near the top of the bar, in a box 4 points wider on each
    // side, so short labels are centred over the 30-point bar.
    const auto amount = Builder::getStatsStringWithStatRef(amountStatRef(*interval), interval);
    context.setFillColor({0, 0, 0, 1});
    context.drawText(amount.value(), {x - 4, top + 5, kBarWidth + 8, 16},
                     dashboard_style::kCaptionFont, 12, TextAlignment::center);
    context.drawText(amount.unit(), {x - 4, top + 20, kBarWidth + 8, 14},
                     dashboard_style::kValueFont, 10, TextAlignment::center);
}
