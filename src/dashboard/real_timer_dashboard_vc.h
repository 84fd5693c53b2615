#pragma once

#include <memory>
#include <vector>

#include "dashboard/timer_buttons_view.h"
#include "dashboard/timer_main_panel_view.h"
#include "platform/ui/action_sheet.h"
#include "platform/ui/alert_view.h"

class SMActivityRecorder;

// The timer content of the recording screen: the main panel of chosen statistics and the button
// bar, with what the buttons do. Stopping pauses a running recording and offers to save, to
// discard (after a confirmation; "no" offers the choices again) or to carry on, which resumes.
// Saving posts "GO_TO_ACTIVITY_DETAIL_SCREEN". The recording screen shows `views()` and keeps
// this object and the recorder while it does. Main thread only.
class SMRealTimerDashboardVC : public platform::ui::ActionSheetDelegate,
                               public platform::ui::AlertViewDelegate,
                               public std::enable_shared_from_this<SMRealTimerDashboardVC> {
  public:
    static constexpr const char* kStopOptionsTitleKey = "dashboard.timer.buttons.stopOptions.title";
    static constexpr const char* kStopOptionsSaveKey = "dashboard.timer.buttons.stopOptions.save";
    static constexpr const char* kStopOptionsDiscardKey =
        "dashboard.timer.buttons.stopOptions.discard";
    static constexpr const char* kStopOptionsCancelKey =
        "dashboard.timer.buttons.stopOptions.cancel";
    static constexpr const char* kDeleteAlertTitleKey =
        "dashboard.timer.deleteactivity.alert.title";
    static constexpr const char* kDeleteAlertMessageKey =
        "dashboard.timer.deleteactivity.alert.msg";
    static constexpr const char* kDeleteAlertNoKey =
        "dashboard.timer.deleteactivity.alert.button.no";
    static constexpr const char* kDeleteAlertYesKey =
        "dashboard.timer.deleteactivity.alert.button.yes";
    static constexpr int kDeleteAlertYesIndex = 1;
    // Points of the screen, the 20-point status bar and the 44-point navigation bar included.
    static constexpr platform::ui::Rect kMainPanelFrame{0, 69, 320, 154};
    static constexpr platform::ui::Rect kButtonBarFrame{0, 360, 320, 70};

    static std::shared_ptr<SMRealTimerDashboardVC> initWithActivityRecorder(
        std::shared_ptr<SMActivityRecorder> activityRecorder);

    const std::shared_ptr<SMTimerMainPanelView>& mainPanelView() const { return mainPanelView_; }
    const SMTimerButtonsView& buttonBarView() const { return *buttonBarView_; }
    std::vector<std::shared_ptr<platform::ui::View>> views() const;

    void startButtonPressed();
    void stopButtonPressed();
    void pauseButtonPressed();
    void resumeButtonPressed();
    void gpsButtonPressed();

    // The stop choices last shown and the discard confirmation last shown, for the screen's
    // callers (and tests) to answer.
    const std::shared_ptr<platform::ui::ActionSheet>& stopOptions() const { return stopOptions_; }
    const std::shared_ptr<platform::ui::AlertView>& deleteAlert() const { return deleteAlert_; }

    void actionSheet(platform::ui::ActionSheet& sheet, int clickedButtonAtIndex) override;
    void alertView(platform::ui::AlertView& alert, int clickedButtonAtIndex) override;

  private:
    explicit SMRealTimerDashboardVC(std::shared_ptr<SMActivityRecorder> activityRecorder);
    void loadView();
    void showStopOptions();

    std::shared_ptr<SMActivityRecorder> activityRecorder_;
    std::shared_ptr<SMTimerMainPanelView> mainPanelView_;
    std::unique_ptr<SMTimerButtonsView> buttonBarView_;
    std::shared_ptr<platform::ui::ActionSheet> stopOptions_;
    std::shared_ptr<platform::ui::AlertView> deleteAlert_;
};
