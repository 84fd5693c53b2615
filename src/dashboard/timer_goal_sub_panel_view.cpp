/*
 * Draws the goal page: the title names the target, and the body shows a completion bar with the
 * completed and remaining figures. Each figure is taken as distance or time according to
 * statType_. Every method reads the goal from the recorder again, and shows nothing (or the
 * default title) while there is none. willUpdate caches the last whole second and percentage, so
 * the panel redraws only when one of them changes.
 */
#include "dashboard/timer_goal_sub_panel_view.h"

#include <cmath>

#include "dashboard/panel_readings.h"
#include "dashboard/panel_style.h"
#include "dashboard/stats_strings_builder.h"
#include "recording/activity_recorder.h"
#include "stats/custom_goal_real_time_stats.h"

using platform::ui::GraphicsContext;
using platform::ui::Point;
using platform::ui::Rect;
using Builder = SMStatsStringsBuilder;

SMTimerGoalSubPanelView::SMTimerGoalSubPanelView(Rect frame,
                                                 const SMActivityRecorder& activityRecorder,
                                                 StatType statType)
    : SMTimerSubPanelView(frame, activityRecorder), statType_(statType) {
    setNeedsDisplay();
}

std::string SMTimerGoalSubPanelView::title() const {
    const auto goal = activityRecorder_.realTimeActivityStats()->customGoalRealTimeStats();
    if (!goal) return kDefaultTitle;
    const auto target = Builder::getStatsStringWithStatRef(statType_ == kDistanceGoal
                                                               ? Builder::kStatGoalDistanceTarget
                                                               : Builder::kStatGoalTimeTarget,
                                                           *goal);
    // Joined as "label: value unit"; an empty unit leaves a trailing space.
    return target.label() + ": " + target.value() + " " + target.unit();
}

bool SMTimerGoalSubPanelView::willUpdate() {
    const auto& stats = *activityRecorder_.realTimeActivityStats();
    const double elapsed = dashboard_readings::elapsedWholeSeconds(activityRecorder_);
    const auto goal = stats.customGoalRealTimeStats();
    // Without a goal the percentage reads 0, which differs from the initial -1, so the first call
    // reports a change.
    const float percentage = goal ? goal->percentageComplete() : 0;
    // Exact equality is used, so any change in the float percentage counts, while the elapsed time
    // moves only by whole seconds.
    if (elapsed == previousElapsedTimeToNearestSecond_ && percentage == previousPercentageComplete_)
        return false;
    previousElapsedTimeToNearestSecond_ = elapsed;
    previousPercentageComplete_ = percentage;
    return true;
}

void SMTimerGoalSubPanelView::drawContentInContext(GraphicsContext& context, Point origin) {
    const auto goal = activityRecorder_.realTimeActivityStats()->customGoalRealTimeStats();
    if (!goal) return;
    // The bar sits 10 points in. The two figures start 40 points down: completed is left-aligned
    // from x+10, and remaining is right-aligned in a 135-point box ending at x+290.
    drawPercentageGraph(context, {origin.x + 10, origin.y}, goal->percentageComplete());
    const bool distance = statType_ == kDistanceGoal;
    const auto completed = Builder::getStatsStringWithStatRef(
        distance ? Builder::kStatGoalDistanceCompleted : Builder::kStatGoalTimeCompleted, *goal);
    const auto remaining = Builder::getStatsStringWithStatRef(
        distance ? Builder::kStatGoalDistanceRemaining : Builder::kStatGoalTimeRemaining, *goal);
    dashboard_style::drawCaptionedStat(context, completed, {origin.x + 10, origin.y + 40, 135, 0},
                                       24, 11);
    dashboard_style::drawCaptionedStat(context, remaining, {origin.x + 155, origin.y + 40, 135, 0},
                                       24, 11, platform::ui::TextAlignment::right);
}
