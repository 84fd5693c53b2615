/*
 * Draws the training view's top panel and keeps it current. The constructor subscribes to activity
 * stats updates and marks the view dirty only when willUpdate reports a change. drawRect then
 * draws the GPS title, the left statistic from the user's current metrics, and the right statistic
 * chosen by rightStatShown, built from the interval stats or else the race stats.
 */
#include "dashboard/training_main_panel_view.h"

#include "dashboard/panel_style.h"
#include "dashboard/stats_strings_builder.h"
#include "data/pace_interval.h"
#include "platform/environment.h"
#include "recording/activity_recorder.h"
#include "stats/interval_training_real_time_stats.h"
#include "stats/race_against_real_time_stats.h"
#include "stats/stats_notifications.h"

using platform::ui::GraphicsContext;
using platform::ui::Rect;
using Builder = SMStatsStringsBuilder;

SMTrainingMainPanelView::SMTrainingMainPanelView(Rect frame, int leftStat, int rightStat,
                                                 const SMActivityRecorder& activityRecorder)
    : DrawingView(frame),
      leftStat_(leftStat),
      rightStat_(rightStat),
      activityRecorder_(activityRecorder) {
    // Each stats update is checked against redrawWatch_ first, so a notification that changes
    // nothing shown causes no redraw.
    statsObserver_ = platform::env().notifications->addObserver(
        kActivityStatsUpdateNotification, [this](const platform::Notification&) {
            if (willUpdate()) setNeedsDisplay();
        });
    setNeedsDisplay();
}

int SMTrainingMainPanelView::rightStatShown() const {
    const auto& stats = *activityRecorder_.realTimeActivityStats();
    if (const auto interval = stats.intervalTrainingRealTimeStats()) {
        const auto& current = interval->currentInterval();
        // With no current interval, the distance to the next interval is shown, as for a kilometre
        // interval.
        const auto type = current ? current->type() : SMPaceInterval::kKilometreInterval;
        if (type == SMPaceInterval::kKilometreInterval || type == SMPaceInterval::kMileInterval)
            return Builder::kStatIntervalDistanceToNext;
        if (type == SMPaceInterval::kTimedInterval) return Builder::kStatIntervalTimeToNext;
        return -1;
    }
    // Outside interval training, the configured reference is shown unchanged.
    return rightStat_;
}

void SMTrainingMainPanelView::drawRect(GraphicsContext& context, const Rect& bounds) {
    const auto& stats = *activityRecorder_.realTimeActivityStats();
    dashboard_style::fillPanel(context, bounds);
    context.setFillColor(dashboard_style::kCaptionColor);
    context.drawText(dashboard_readings::gpsTitle(activityRecorder_), {14, 8, 240, 16},
                     dashboard_style::kCaptionFont, 13);
    const auto left = Builder::getStatsStringWithStatRef(leftStat_, stats.usersCurrentMetrics());
    dashboard_style::drawCaptionedStat(context, left, {14, 30, 140, 0}, 32, 12);
    const int right = rightStatShown();
    // An unknown interval type leaves the right place blank; the left statistic is already drawn
    // by this point.
    if (right < 0) return;
    std::optional<SMStatsStrings> shown;
    // Interval stats take precedence over race stats. With neither present, a configured right
    // statistic draws nothing.
    if (const auto interval = stats.intervalTrainingRealTimeStats()) {
        shown = Builder::getStatsStringWithStatRef(right, *interval);
    } else if (const auto race = stats.raceAgainstRealTimeStats()) {
        shown = Builder::getStatsStringWithStatRef(right, *race);
    }
    if (shown) dashboard_style::drawCaptionedStat(context, *shown, {166, 30, 140, 0}, 32, 12);
}
