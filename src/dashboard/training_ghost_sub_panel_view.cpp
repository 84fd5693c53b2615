/*
 * Race sub panel. It shows the runner's distance and speed beside a marker, then two labelled
 * completion bars for the runner and the competitor (named by the workout), then the competitor's
 * distance and speed when they exist. `willUpdate` redraws only when the elapsed whole second or
 * either percentage changed. Without race statistics, both percentages read as 0.
 */
#include "dashboard/training_ghost_sub_panel_view.h"

#include "dashboard/panel_readings.h"
#include "dashboard/panel_style.h"
#include "dashboard/stats_strings_builder.h"
#include "platform/environment.h"
#include "recording/activity_recorder.h"
#include "stats/race_against_real_time_stats.h"

using platform::ui::GraphicsContext;
using platform::ui::Point;
using platform::ui::Rect;
using Builder = SMStatsStringsBuilder;

namespace {
const platform::ui::Color kGhostColor{0.55, 0.6, 0.66, 1};
}

SMTrainingGhostSubPanelView::SMTrainingGhostSubPanelView(Rect frame,
                                                         const SMActivityRecorder& activityRecorder,
                                                         std::string workoutName)
    : SMTimerSubPanelView(frame, activityRecorder), workoutName_(std::move(workoutName)) {
    // Asks for a first drawing at creation rather than waiting for a stats update that reports a
    // change.
    setNeedsDisplay();
}

std::string SMTrainingGhostSubPanelView::title() const {
    return platform::localizedString(kTitleKey);
}

bool SMTrainingGhostSubPanelView::willUpdate() {
    const double elapsed = dashboard_readings::elapsedWholeSeconds(activityRecorder_);
    const auto race = activityRecorder_.realTimeActivityStats()->raceAgainstRealTimeStats();
    const float you = race ? race->youPercentageComplete() : 0;
    const float ghost = race ? race->competitorPercentageComplete() : 0;
    // The floats are compared exactly, so any change in either percentage, however small, causes a
    // redraw.
    if (elapsed == previousElapsedTimeToNearestSecond_ && you == previousYouPercentageComplete_ &&
        ghost == previousGhostPercentageComplete_)
        return false;
    previousElapsedTimeToNearestSecond_ = elapsed;
    previousYouPercentageComplete_ = you;
    previousGhostPercentageComplete_ = ghost;
    return true;
}

void SMTrainingGhostSubPanelView::drawContentInContext(GraphicsContext& context, Point origin) {
    const auto& stats = *activityRecorder_.realTimeActivityStats();
    const auto race = stats.raceAgainstRealTimeStats();
    // The layout runs downward: own stats at 0, label at 50, bar at 62 (ending near 96),
    // competitor label at 106, bar at 118, competitor stats at 166.
    drawStats(context, stats.usersCurrentMetrics(), {origin.x + 10, origin.y},
              dashboard_style::kAccentColor);
    context.setFillColor(dashboard_style::kCaptionColor);
    context.drawText(platform::localizedString(kYouKey), {origin.x + 10, origin.y + 50, 280, 14},
                     dashboard_style::kCaptionFont, 12);
    drawPercentageGraph(context, {origin.x + 10, origin.y + 62},
                        race ? race->youPercentageComplete() : 0);
    context.setFillColor(dashboard_style::kCaptionColor);
    context.drawText(platform::localizedString(kCompetitorKey) + ": " + workoutName_,
                     {origin.x + 10, origin.y + 106, 280, 14}, dashboard_style::kCaptionFont, 12);
    drawPercentageGraph(context, {origin.x + 10, origin.y + 118},
                        race ? race->competitorPercentageComplete() : 0);
    // The competitor's row is drawn only when there is a race and it has current metrics;
    // otherwise that space stays empty.
    if (race && race->competitorCurrentMetrics())
        drawStats(context, *race->competitorCurrentMetrics(), {origin.x + 10, origin.y + 166},
                  kGhostColor);
}

void SMTrainingGhostSubPanelView::drawStats(GraphicsContext& context,
                                            const SMGeneralRealTimeMetrics& metrics, Point at,
                                            const platform::ui::Color& markerColor) {
    context.setFillColor(markerColor);
    context.fillEllipse({at.x, at.y + 14, 16, 16});
    const auto distance = Builder::getStatsStringWithStatRef(Builder::kStatDistance, metrics);
    const auto speed = Builder::getStatsStringWithStatRef(Builder::kStatCurrentSpeed, metrics);
    dashboard_style::drawCaptionedStat(context, distance, {at.x + 24, at.y, 120, 0}, 26, 11);
    // Speed is right-aligned, so its right edge lines up with the bars at at.x + 280.
    dashboard_style::drawCaptionedStat(context, speed, {at.x + 150, at.y, 130, 0}, 26, 11,
                                       platform::ui::TextAlignment::right);
}
