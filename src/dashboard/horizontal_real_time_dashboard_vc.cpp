/*
 * Builds the sideways timer: a timer content made with the landscape layout, plus the rotate
 * button, exposed together through views(). The constructor is private, so
 * initWithActivityRecorder is the only way to make one, and it always returns the object owned by
 * a shared_ptr.
 */
#include "dashboard/horizontal_real_time_dashboard_vc.h"

#include "dashboard/dashboard_notifications.h"
#include "forms/widget_notifications.h"
#include "platform/environment.h"

std::shared_ptr<SMHorizontalRealTimeDashboardVC>
SMHorizontalRealTimeDashboardVC::initWithActivityRecorder(
    std::shared_ptr<SMActivityRecorder> activityRecorder) {
    return std::shared_ptr<SMHorizontalRealTimeDashboardVC>(
        new SMHorizontalRealTimeDashboardVC(std::move(activityRecorder)));
}

SMHorizontalRealTimeDashboardVC::SMHorizontalRealTimeDashboardVC(
    std::shared_ptr<SMActivityRecorder> activityRecorder)
    : timerView_(SMRealTimerDashboardVC::initWithActivityRecorder(
          std::move(activityRecorder), SMRealTimerDashboardVC::landscapeLayout())),
      rotateButton_(std::make_shared<SMButton>(
          platform::localizedString(kRotateKey), [this] { unloadAndRotate(); }, kRotateButtonFrame,
          "", "", false)) {
    // Posted on each construction; the recording screen posts the matching unlock when it turns
    // back or when it is destroyed while sideways.
    platform::env().notifications->post(kNotifStatusbarLock);
}

std::vector<std::shared_ptr<platform::ui::View>> SMHorizontalRealTimeDashboardVC::views() const {
    auto views = timerView_->views();
    // The rotate button comes after the timer's views, so it is added after them.
    views.push_back(rotateButton_);
    return views;
}

void SMHorizontalRealTimeDashboardVC::unloadAndRotate() {
    // This only posts. The recording screen does the turning, deferred to its run loop.
    platform::env().notifications->post(kUnloadHorizontalViewAndRotateNotification);
}
