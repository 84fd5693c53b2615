/*
 * Builds and drives the timer content. The factory constructs the object and loadView then creates
 * the views from the Layout. The info button swaps the main panel and its edit side, and the
 * button bar's actions lead to recorder calls. Stopping shows an action sheet whose answer returns
 * through actionSheet. Discarding then shows an alert whose answer returns through alertView. Both
 * are held in members and given this object as a weak delegate. layout_.landscape chooses between
 * the soft-stop flow and the pause flow.
 */
#include "dashboard/real_timer_dashboard_vc.h"

#include "dashboard/music_player.h"
#include "platform/environment.h"
#include "recording/activity_recorder.h"
#include "recording/gps_notifications.h"
#include "recording/recorder_notifications.h"

using platform::ui::Anchor;
using platform::ui::Rect;

SMRealTimerDashboardVC::Layout SMRealTimerDashboardVC::portraitLayout() {
    // Fields in declaration order: main panel, sub-panels, info button, buttons, landscape flag.
    return {{0, 69, 320, 154},
            {0, 227, 320, 119},
            {258, 70, 58, 36},
            SMTimerButtonsView::sideBySide({0, 360, 320, 70}),
            false};
}

SMRealTimerDashboardVC::Layout SMRealTimerDashboardVC::landscapeLayout() {
    // The panels start at x = 80 and end at 400, and the button strip fills 400 to 480, the right
    // edge of the 480-point screen.
    return {{80, 20, 320, 154},
            {80, 177, 320, 119},
            {338, 21, 58, 36},
            {{400, 20, 80, 300}, {405, 32, 70, 128}, {405, 172, 70, 128}, Anchor::top},
            true};
}

std::shared_ptr<SMRealTimerDashboardVC> SMRealTimerDashboardVC::initWithActivityRecorder(
    std::shared_ptr<SMActivityRecorder> activityRecorder, const Layout& layout) {
    // The constructor is private, so make_shared cannot reach it. The object has to be owned by a
    // shared_ptr because showStopOptions calls weak_from_this.
    std::shared_ptr<SMRealTimerDashboardVC> content(
        new SMRealTimerDashboardVC(std::move(activityRecorder), layout));
    content->loadView();
    return content;
}

SMRealTimerDashboardVC::SMRealTimerDashboardVC(std::shared_ptr<SMActivityRecorder> activityRecorder,
                                               const Layout& layout)
    : activityRecorder_(std::move(activityRecorder)), layout_(layout) {}

void SMRealTimerDashboardVC::loadView() {
    mainPanelView_ = std::make_shared<SMTimerMainPanelView>(layout_.mainPanel, *activityRecorder_);
    editPanelView_ = std::make_shared<SMTimerMainEditPanelView>(
        layout_.mainPanel, activityRecorder_->currentActivityConfigSet().activityTypeInContext());
    // The edit panel starts hidden, so the first tap on the info button goes to customising.
    editPanelView_->setHidden(true);
    // The views live no longer than this object, so they may call back into it.
    infoButton_ = std::make_shared<SMButton>(
        platform::localizedString(kCustomiseKey),
        [this] {
            // Whether the edit panel is hidden is the only state the toggle reads.
            if (editPanelView_->hidden()) {
                customiseTimerButtonPressed();
            } else {
                returnToTimerButtonPressed();
            }
        },
        layout_.infoButton, "", "", false);
    subPanelStrip_ = std::make_unique<SMSubPanelStrip>(layout_.subPanels, *activityRecorder_);
    buttonBarView_ = std::make_unique<SMTimerButtonsView>(
        layout_.buttons, *activityRecorder_,
        SMTimerButtonsView::Actions{
            [this] { startButtonPressed(); }, [this] { stopButtonPressed(); },
            [this] { pauseButtonPressed(); }, [this] { resumeButtonPressed(); },
            [this] { gpsButtonPressed(); }});
    // A drawing view records nothing until it is asked to draw.
    mainPanelView_->setNeedsDisplay();
}

std::vector<std::shared_ptr<platform::ui::View>> SMRealTimerDashboardVC::views() const {
    // The order is main panel, edit panel and info button, then the sub-panel views, then the
    // button bar views.
    std::vector<std::shared_ptr<platform::ui::View>> views{mainPanelView_, editPanelView_,
                                                           infoButton_};
    for (auto& view : subPanelStrip_->views()) views.push_back(std::move(view));
    for (auto& view : buttonBarView_->views()) views.push_back(std::move(view));
    return views;
}

void SMRealTimerDashboardVC::customiseTimerButtonPressed() {
    // Hiding the main panel before showing the edit panel keeps only one panel showing in the
    // shared rectangle.
    mainPanelView_->setHidden(true);
    editPanelView_->setHidden(false);
    editPanelView_->setNeedsDisplay();
    infoButton_->setTitle(platform::localizedString(kReturnToTimerKey));
}

void SMRealTimerDashboardVC::returnToTimerButtonPressed() {
    editPanelView_->setHidden(true);
    mainPanelView_->setHidden(false);
    mainPanelView_->setNeedsDisplay();
    infoButton_->setTitle(platform::localizedString(kCustomiseKey));
}

void SMRealTimerDashboardVC::startButtonPressed() {
    activityRecorder_->startStopButtonPressed();
    // The recorder is started before the music player is asked to play.
    SMMusicPlayer::player().playOnStart();
}

void SMRealTimerDashboardVC::stopButtonPressed() {
    if (layout_.landscape) {
        // Sideways the recorder holds the recording in its soft stop while the user chooses.
        activityRecorder_->startStopButtonPressed();
        // In landscape the recorder call comes before the sheet, so the soft stop is already in
        // place when the choices appear.
        showStopOptions();
        return;
    }
    // In portrait the sheet is shown first, and a running recording is paused after it.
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
    // Only a notification is posted; the recorder is not called here.
    platform::env().notifications->post(kGpsSwitchedOnNotification);
}

void SMRealTimerDashboardVC::showStopOptions() {
    // The sheet has a title, a weak delegate, "cancel", "discard" as the destructive button and
    // "save" as the one other button. A new sheet replaces the last one held.
    stopOptions_ = std::make_shared<platform::ui::ActionSheet>(
        platform::localizedString(kStopOptionsTitleKey), weak_from_this(),
        platform::localizedString(kStopOptionsCancelKey),
        platform::localizedString(kStopOptionsDiscardKey),
        std::vector<std::string>{platform::localizedString(kStopOptionsSaveKey)});
    stopOptions_->show();
}

void SMRealTimerDashboardVC::actionSheet(platform::ui::ActionSheet& sheet,
                                         int clickedButtonAtIndex) {
    // Discard goes to a confirmation, cancel carries on, and any other index saves.
    if (clickedButtonAtIndex == sheet.destructiveButtonIndex()) {
        deleteAlert_ = std::make_shared<platform::ui::AlertView>(
            platform::localizedString(kDeleteAlertTitleKey),
            platform::localizedString(kDeleteAlertMessageKey),
            std::vector<std::string>{platform::localizedString(kDeleteAlertNoKey),
                                     platform::localizedString(kDeleteAlertYesKey)},
            weak_from_this());
        deleteAlert_->show();
    } else if (clickedButtonAtIndex == sheet.cancelButtonIndex()) {
        carryOn();
    } else {
        save();
    }
}

void SMRealTimerDashboardVC::carryOn() {
    if (layout_.landscape) {
        // Landscape takes back the soft stop whatever the recorder's state.
        activityRecorder_->cancelStopPressed();
        return;
    }
    // Only a paused recording carries on: pressing the button in any other state (the low-battery
    // pause may have ended the recording meanwhile) would start something else.
    if (activityRecorder_->state() == SMActivityRecorder::kActivityStatePaused)
        activityRecorder_->pauseResumeButtonPressed();
}

void SMRealTimerDashboardVC::save() {
    activityRecorder_->saveActivityPressed();
    // Only the portrait flow leaves for the detail screen; in landscape the screen stays.
    if (!layout_.landscape)
        platform::env().notifications->post(kGoToActivityDetailScreenNotification);
}

void SMRealTimerDashboardVC::alertView(platform::ui::AlertView&, int clickedButtonAtIndex) {
    // The alert's buttons are listed "no" then "yes", so index 1 is yes. Any other answer shows
    // the stop choices again and leaves the recording paused or soft-stopped.
    if (clickedButtonAtIndex == kDeleteAlertYesIndex) {
        activityRecorder_->discardActivityPressed();
    } else {
        showStopOptions();
    }
}
