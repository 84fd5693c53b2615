/*
 * Lays out the timer's button bar and keeps its five buttons in step with the recorder's button
 * state. The constructor builds each button with its localized title, action and place, then
 * anchors every view and applies the current state once. After that it subscribes updateButtons to
 * the button-state notification, keeping the token in buttonObserver_.
 */
#include "dashboard/timer_buttons_view.h"

#include "dashboard/filled_panel_view.h"
#include "platform/environment.h"
#include "recording/activity_recorder.h"
#include "recording/recorder_notifications.h"

using platform::ui::Rect;

namespace {

constexpr double kButtonWidth = 143;
constexpr double kButtonHeight = 48;
constexpr double kLeftPlace = 10;
constexpr double kRightPlace = 171;
constexpr double kTopMargin = 13;

const platform::ui::Color kBarColor{0.03, 0.035, 0.04, 1};

}  // namespace

// Both places share the top margin and size. With the bar at x=0, start spans 10 to 153 and pause
// spans 171 to 314, leaving 18 points between them.
SMTimerButtonsView::Layout SMTimerButtonsView::sideBySide(Rect bar) {
    return {bar,
            {bar.x + kLeftPlace, bar.y + kTopMargin, kButtonWidth, kButtonHeight},
            {bar.x + kRightPlace, bar.y + kTopMargin, kButtonWidth, kButtonHeight}};
}

SMTimerButtonsView::SMTimerButtonsView(const Layout& layout,
                                       const SMActivityRecorder& activityRecorder, Actions actions)
    : activityRecorder_(activityRecorder),
      background_(std::make_shared<SMFilledPanelView>(layout.bar, kBarColor)) {
    const Rect& left = layout.startPlace;
    const Rect& right = layout.pausePlace;
    auto make = [](const char* key, std::function<void()> action, const Rect& place) {
        return std::make_shared<SMButton>(platform::localizedString(key), std::move(action), place,
                                          "", "", false);
    };
    // Start, stop and GPS get the same left rect, and pause and resume get the right one;
    // updateButtons decides which overlapping button is visible.
    startButton_ = make(kStartKey, std::move(actions.start), left);
    stopButton_ = make(kStopKey, std::move(actions.stop), left);
    pauseButton_ = make(kPauseKey, std::move(actions.pause), right);
    resumeButton_ = make(kResumeKey, std::move(actions.resume), right);
    gpsButton_ = make(kEnableGpsKey, std::move(actions.gps), left);
    for (const auto& view : views()) view->setAnchor(layout.anchor);
    updateButtons();
    // The callback captures this, so it must not fire after the bar is destroyed.
    buttonObserver_ = platform::env().notifications->addObserver(
        kButtonStatsUpdateNotification, [this](const platform::Notification&) { updateButtons(); });
}

void SMTimerButtonsView::updateButtons() {
    const auto state = activityRecorder_.buttonState();
    // Only the start button's title is switched between start and restart; the others keep the
    // titles set at construction.
    startButton_->setTitle(platform::localizedString(
        state.startButtonTitleChangedToRestart ? kRestartKey : kStartKey));
    // Exactly one of start and stop shows, and exactly one of pause and resume. Each pair is
    // enabled from a single flag, so swapping which one is visible never leaves them out of step.
    startButton_->setHidden(state.startButtonIsStop);
    stopButton_->setHidden(!state.startButtonIsStop);
    startButton_->setEnabled(state.startButtonEnabled);
    stopButton_->setEnabled(state.startButtonEnabled);
    pauseButton_->setHidden(state.pauseButtonIsResume);
    resumeButton_->setHidden(!state.pauseButtonIsResume);
    pauseButton_->setEnabled(state.pauseButtonEnabled);
    resumeButton_->setEnabled(state.pauseButtonEnabled);
    gpsButton_->setHidden(!state.gpsButtonVisible);
}

std::vector<std::shared_ptr<platform::ui::View>> SMTimerButtonsView::views() const {
    return {background_, startButton_, stopButton_, pauseButton_, resumeButton_, gpsButton_};
}
