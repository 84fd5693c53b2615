#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "forms/button.h"
#include "platform/notification_center.h"

class SMActivityRecorder;
class SMFilledPanelView;

// The button bar of the timer: start and stop share the left place, pause and resume the right
// one, and the GPS button takes the left place while positioning is off. Which of them show and
// which take presses follows the recorder's button state, at construction and on every
// "ButtonStatsUpdate". The recorder outlives the bar. Main thread only.
class SMTimerButtonsView {
  public:
    static constexpr const char* kStartKey = "dashboard.timer.buttons.start";
    static constexpr const char* kRestartKey = "dashboard.timer.buttons.restart";
    static constexpr const char* kStopKey = "dashboard.timer.buttons.stop";
    static constexpr const char* kPauseKey = "dashboard.timer.buttons.pause";
    static constexpr const char* kResumeKey = "dashboard.timer.buttons.resume";
    static constexpr const char* kEnableGpsKey = "dashboard.timer.buttons.enableGPS";

    struct Actions {
        std::function<void()> start;
        std::function<void()> stop;
        std::function<void()> pause;
        std::function<void()> resume;
        std::function<void()> gps;
    };

    // Where the bar and its two places are, in points of the screen.
    struct Layout {
        platform::ui::Rect bar;
        platform::ui::Rect startPlace;  // start, stop and the GPS button
        platform::ui::Rect pausePlace;  // pause and resume
        platform::ui::Anchor anchor = platform::ui::Anchor::bottom;
    };
    // Two buttons side by side across `bar`, as under the portrait timer.
    static Layout sideBySide(platform::ui::Rect bar);

    SMTimerButtonsView(const Layout& layout, const SMActivityRecorder& activityRecorder,
                       Actions actions);

    void updateButtons();

    const std::shared_ptr<SMButton>& startButton() const { return startButton_; }
    const std::shared_ptr<SMButton>& stopButton() const { return stopButton_; }
    const std::shared_ptr<SMButton>& pauseButton() const { return pauseButton_; }
    const std::shared_ptr<SMButton>& resumeButton() const { return resumeButton_; }
    const std::shared_ptr<SMButton>& gpsButton() const { return gpsButton_; }
    // The bar's background first, then the buttons, for the screen to show.
    std::vector<std::shared_ptr<platform::ui::View>> views() const;

  private:
    const SMActivityRecorder& activityRecorder_;
    std::shared_ptr<SMFilledPanelView> background_;
    std::shared_ptr<SMButton> startButton_;
    std::shared_ptr<SMButton> stopButton_;
    std::shared_ptr<SMButton> pauseButton_;
    std::shared_ptr<SMButton> resumeButton_;
    std::shared_ptr<SMButton> gpsButton_;
    platform::ObserverToken buttonObserver_;
};
