#include "dashboard/real_timer_dashboard_vc.h"

#include "platform/environment.h"
#include "recording/activity_recorder.h"
#include "recording/gps_notifications.h"
#include "recording/recorder_notifications.h"

std::shared_ptr<SMRealTimerDashboardVC> SMRealTimerDashboardVC::initWithActivityRecorder(
    std::shared_ptr<SMActivityRecorder> activityRecorder) {
    std::shared_ptr<SMRealTimerDashboardVC> content(
        new SMRealTimerDashboardVC(std::move(activityRecorder)));
    content->loadView();
    return content;
}

SMRealTimerDashboardVC::SMRealTimerDashboardVC(std::shared_ptr<SMActivityRecorder> activityRecorder)
    : activityRecorder_(std::move(activityRecorder)) {}

void SMRealTimerDashboardVC::loadView() {
    mainPanelView_ = std::make_shared<SMTimerMainPanelView>(kMainPanelFrame, *activityRecorder_);
    // The buttons live no longer than this object, so they may call back into it.
    buttonBarView_ = std::make_unique<SMTimerButtonsView>(
        kButtonBarFrame, *activityRecorder_,
        SMTimerButtonsView::Actions{
            [this] { startButtonPressed(); }, [this] { stopButtonPressed(); },
            [this] { pauseButtonPressed(); }, [this] { resumeButtonPressed(); },
            [this] { gpsButtonPressed(); }});
}

std::vector<std::shared_ptr<platform::ui::View>> SMRealTimerDashboardVC::views() const {
    auto views = buttonBarView_->views();
    views.insert(views.begin(), mainPanelView_);
    return views;
}

void SMRealTimerDashboardVC::startButtonPressed() {
    activityRecorder_->startStopButtonPressed();
}

void SMRealTimerDashboardVC::stopButtonPressed() {
    showStopOptions();
    // A paused recording stays paused; cancelling the choices resumes it either way.
    if (activityRecorder_->state() == SMActivityRecorder::kActivityStateRecording)
        activityRecorder_->pauseResumeButtonPressed();
}

void SMRealTimerDashboardVC::pauseButtonPressed() {
    activityRecorder_->pauseResumeButtonPressed();
}

void SMRealTimerDashboardVC::resumeButtonPressed() {
    activityRecorder_->pauseResumeButtonPressed();
}

void SMRealTimerDashboardVC::gpsButtonPressed() {
    platform::env().notifications->post(kGpsSwitchedOnNotification);
}

void SMRealTimerDashboardVC::showStopOptions() {
    stopOptions_ = std::make_shared<platform::ui::ActionSheet>(
        platform::localizedString(kStopOptionsTitleKey), weak_from_this(),
        platform::localizedString(kStopOptionsCancelKey),
        platform::localizedString(kStopOptionsDiscardKey),
        std::vector<std::string>{platform::localizedString(kStopOptionsSaveKey)});
    stopOptions_->show();
}

void SMRealTimerDashboardVC::actionSheet(platform::ui::ActionSheet& sheet,
                                         int clickedButtonAtIndex) {
    if (clickedButtonAtIndex == sheet.destructiveButtonIndex()) {
        deleteAlert_ = std::make_shared<platform::ui::AlertView>(
            platform::localizedString(kDeleteAlertTitleKey),
            platform::localizedString(kDeleteAlertMessageKey),
            std::vector<std::string>{platform::localizedString(kDeleteAlertNoKey),
                                     platform::localizedString(kDeleteAlertYesKey)},
            weak_from_this());
        deleteAlert_->show();
    } else if (clickedButtonAtIndex == sheet.cancelButtonIndex()) {
        // Only a paused recording carries on: pressing the button in any other state (the
        // low-battery pause may have ended the recording meanwhile) would start something else.
        if (activityRecorder_->state() == SMActivityRecorder::kActivityStatePaused)
            activityRecorder_->pauseResumeButtonPressed();
    } else {
        activityRecorder_->saveActivityPressed();
        platform::env().notifications->post(kGoToActivityDetailScreenNotification);
    }
}

void SMRealTimerDashboardVC::alertView(platform::ui::AlertView&, int clickedButtonAtIndex) {
    if (clickedButtonAtIndex == kDeleteAlertYesIndex) {
        activityRecorder_->discardActivityPressed();
    } else {
        showStopOptions();
    }
}
