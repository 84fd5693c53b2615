/*
 * Draws the timer's main panel: a caption, one large statistic and two smaller ones, with the
 * statistic strings rebuilt from the recorder on every draw. Three notifications drive redraws. A
 * stats update ends the countdown display and redraws only when `willUpdate` reports a change. A
 * button stats update rebuilds the strings and always redraws. A countdown notification stores the
 * remaining seconds and turns the countdown on. `countDownTimerOn_` and `countDownTime_` are
 * shared between these observers and `reloadStatsStrings`, which puts the countdown into the
 * primary place while it is on.
 */
#include "dashboard/timer_main_panel_view.h"

#include <any>

#include "dashboard/panel_readings.h"
#include "dashboard/panel_style.h"
#include "dashboard/stats_strings_builder.h"
#include "dashboard/timer_panel_stats_choice.h"
#include "data/sm_defaults.h"
#include "platform/environment.h"
#include "recording/activity_recorder.h"
#include "recording/recorder_notifications.h"

using platform::ui::GraphicsContext;
using platform::ui::Rect;

SMTimerMainPanelView::SMTimerMainPanelView(Rect frame, const SMActivityRecorder& activityRecorder)
    : DrawingView(frame), activityRecorder_(activityRecorder) {
    auto& notifications = *platform::env().notifications;
    statsObserver_ = notifications.addObserver(kActivityStatsUpdateNotification,
                                               [this](const platform::Notification&) {
                                                   // Any stats update clears the countdown, so the
                                                   // first recorded statistics replace the countdown
                                                   // seconds in the primary place.
                                                   countDownTimerOn_ = false;
                                                   if (willUpdate()) setNeedsDisplay();
                                               });
    buttonObserver_ = notifications.addObserver(kButtonStatsUpdateNotification,
                                                [this](const platform::Notification&) {
                                                    reloadStatsStrings();
                                                    setNeedsDisplay();
                                                });
    countDownObserver_ = notifications.addObserver(
        kCountDownTimerNotification, [this](const platform::Notification& notification) {
            // `std::any_cast<int>` throws `std::bad_any_cast` if the notification's object holds
            // anything other than an int.
            countDownTime_ = std::any_cast<int>(notification.object);
            countDownTimerOn_ = true;
            setNeedsDisplay();
        });
}

bool SMTimerMainPanelView::willUpdate() {
    // The watch keeps the last reading it saw between calls, so this check also updates that
    // reading.
    return redrawWatch_.changed(activityRecorder_);
}

void SMTimerMainPanelView::reloadStatsStrings() {
    // The metrics are taken by mutable reference because the countdown time is written into them
    // below.
    auto& metrics = activityRecorder_.realTimeActivityStats()->usersCurrentMetrics();
    const auto& type = activityRecorder_.currentActivityConfigSet().activityTypeInContext();
    // With no activity type in context, the default choice is used.
    const auto choice = type ? SMTimerPanelStatsChoice::choiceForActivityType(*type)
                             : SMTimerPanelStatsChoice::defaultChoice();
    int primaryRef = choice.primaryStat;
    // Only the primary place is replaced during the countdown; left and right keep their chosen
    // statistics. For example, with `countDownTime_` 3, the metrics get 3 and the primary string
    // is built from the countdown statistic.
    if (countDownTimerOn_) {
        metrics.setStatCountDownTime(countDownTime_);
        primaryRef = SMStatsStringsBuilder::kStatCountDownTime;
    }
    primary_ = SMStatsStringsBuilder::getStatsStringWithStatRef(primaryRef, metrics);
    left_ = SMStatsStringsBuilder::getStatsStringWithStatRef(choice.leftStat, metrics);
    right_ = SMStatsStringsBuilder::getStatsStringWithStatRef(choice.rightStat, metrics);
}

std::string SMTimerMainPanelView::title() const {
    if (platform::env().defaults->boolForKey(SMDefaults::kIsPedoVersionKey))
        return platform::localizedString(kPedoTitleKey);
    return dashboard_readings::gpsTitle(activityRecorder_);
}

void SMTimerMainPanelView::drawRect(GraphicsContext& context, const Rect& bounds) {
    // The strings are rebuilt before `primary_`, `left_` and `right_` are dereferenced below, so
    // they always hold values when drawn.
    reloadStatsStrings();
    dashboard_style::fillPanel(context, bounds);
    context.setFillColor(dashboard_style::kCaptionColor);
    context.drawText(title(), {14, 10, 240, 16}, dashboard_style::kCaptionFont, 13);
    dashboard_style::drawCaptionedStat(context, *primary_, {14, 30, 292, 0}, 55, 13);
    dashboard_style::drawCaptionedStat(context, *left_, {14, 101, 140, 0}, 30, 12);
    dashboard_style::drawCaptionedStat(context, *right_, {166, 101, 140, 0}, 30, 12);
}
