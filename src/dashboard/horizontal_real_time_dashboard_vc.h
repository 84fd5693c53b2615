#pragma once

#include <memory>
#include <vector>

#include "dashboard/dashboard_content.h"
#include "dashboard/real_timer_dashboard_vc.h"
#include "forms/button.h"

class SMActivityRecorder;

// The timer turned sideways: the same main panel, strip and buttons as upright, laid out for a
// 480 × 320 screen, beside a strip with the button that turns the screen upright again (it posts
// "unloadHorizontalViewAndRotate"). While it is shown the status bar is locked
// ("NOTIF_STATUSBAR_LOCK"); the recording screen unlocks it when it turns back. Main thread only.
class SMHorizontalRealTimeDashboardVC : public SMDashboardContent {
  public:
    static constexpr const char* kRotateKey = "dashboard.timer.rotate";
    static constexpr platform::ui::Rect kRotateButtonFrame{6, 32, 68, 60};
    // Where the recording screen puts its camera button while this view is shown.
    static constexpr platform::ui::Rect kCameraButtonFrame{6, 102, 68, 60};

    static std::shared_ptr<SMHorizontalRealTimeDashboardVC> initWithActivityRecorder(
        std::shared_ptr<SMActivityRecorder> activityRecorder);

    SMRealTimerDashboardVC& timerView() { return *timerView_; }
    const std::shared_ptr<SMButton>& rotateButton() const { return rotateButton_; }
    std::vector<std::shared_ptr<platform::ui::View>> views() const override;

    void unloadAndRotate();

  private:
    explicit SMHorizontalRealTimeDashboardVC(std::shared_ptr<SMActivityRecorder> activityRecorder);

    std::shared_ptr<SMRealTimerDashboardVC> timerView_;
    std::shared_ptr<SMButton> rotateButton_;
};
