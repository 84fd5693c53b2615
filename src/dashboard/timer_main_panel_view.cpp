#include "dashboard/timer_main_panel_view.h"

#include <any>
#include <cmath>

#include "dashboard/gps_quality_wording.h"
#include "dashboard/stats_strings_builder.h"
#include "dashboard/timer_panel_stats_choice.h"
#include "data/sm_defaults.h"
#include "platform/environment.h"
#include "recording/activity_recorder.h"
#include "recording/recorder_notifications.h"

using platform::ui::Color;
using platform::ui::GraphicsContext;
using platform::ui::Rect;
using platform::ui::TextAlignment;

namespace {

const Color kPanelColor{0.10, 0.11, 0.125, 1};
const Color kValueColor{1, 1, 1, 1};
const Color kCaptionColor{0.80, 0.84, 0.88, 1};

// A caption with its unit at the right end of the same line, and the value under both.
void drawStatistic(GraphicsContext& context, const SMStatsStrings& stat, const Rect& place,
                   double valueSize, double captionSize) {
    context.setFillColor(kCaptionColor);
    context.drawText(stat.label(), {place.x, place.y, place.width, captionSize + 3},
                     SMTimerMainPanelView::kCaptionFont, captionSize);
    context.drawText(stat.unit(), {place.x, place.y, place.width, captionSize + 3},
                     SMTimerMainPanelView::kCaptionFont, captionSize, TextAlignment::right);
    context.setFillColor(kValueColor);
    context.drawText(stat.value(), {place.x, place.y + captionSize + 2, place.width, valueSize + 4},
                     SMTimerMainPanelView::kValueFont, valueSize);
}

}  // namespace

SMTimerMainPanelView::SMTimerMainPanelView(Rect frame, const SMActivityRecorder& activityRecorder)
    : DrawingView(frame), activityRecorder_(activityRecorder) {
    auto& notifications = *platform::env().notifications;
    statsObserver_ = notifications.addObserver(kActivityStatsUpdateNotification,
                                               [this](const platform::Notification&) {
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
            countDownTime_ = std::any_cast<int>(notification.object);
            countDownTimerOn_ = true;
            setNeedsDisplay();
        });
}

double SMTimerMainPanelView::elapsedSeconds() const {
    return std::floor(
        activityRecorder_.realTimeActivityStats()->usersCurrentMetrics().statTotalElapsedTime());
}

std::optional<double> SMTimerMainPanelView::gpsAccuracy() const {
    const auto& location = activityRecorder_.realTimeActivityStats()
                               ->usersCurrentMetrics()
                               .locationRealtimeStats()
                               .currentLocation();
    if (!location) return std::nullopt;
    return location->horizontalAccuracy;
}

bool SMTimerMainPanelView::willUpdate() {
    const double elapsed = elapsedSeconds();
    const double accuracy = gpsAccuracy().value_or(std::numeric_limits<float>::max());
    if (elapsed == previousElapsedTimeToNearestSecond_ && accuracy == previousGpsAccuracy_)
        return false;
    previousElapsedTimeToNearestSecond_ = elapsed;
    previousGpsAccuracy_ = accuracy;
    return true;
}

void SMTimerMainPanelView::reloadStatsStrings() {
    auto& metrics = activityRecorder_.realTimeActivityStats()->usersCurrentMetrics();
    const auto& type = activityRecorder_.currentActivityConfigSet().activityTypeInContext();
    const auto choice = type ? SMTimerPanelStatsChoice::choiceForActivityType(*type)
                             : SMTimerPanelStatsChoice::defaultChoice();
    int primaryRef = choice.primaryStat;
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
    return platform::localizedString(kGpsTitleKey) + " : " +
           platform::localizedString(
               SMGpsQualityWording::keyForAccuracy(activityRecorder_.state(), gpsAccuracy()));
}

void SMTimerMainPanelView::drawRect(GraphicsContext& context, const Rect& bounds) {
    reloadStatsStrings();
    context.setFillColor(kPanelColor);
    context.fillRoundedRect({4, 0, bounds.width - 8, bounds.height}, 10);
    context.setFillColor(kCaptionColor);
    context.drawText(title(), {10, 10, 300, 16}, kCaptionFont, 12);
    drawStatistic(context, *primary_, {10, 30, 300, 0}, 55, 13);
    drawStatistic(context, *left_, {10, 101, 140, 0}, 30, 11);
    drawStatistic(context, *right_, {170, 101, 140, 0}, 30, 11);
}
