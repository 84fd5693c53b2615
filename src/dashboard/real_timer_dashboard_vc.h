#pragma once

#include <memory>
#include <vector>

#include "dashboard/dashboard_content.h"
#include "dashboard/sub_panel_strip.h"
#include "dashboard/timer_buttons_view.h"
#include "dashboard/timer_main_edit_panel_view.h"
#include "dashboard/timer_main_panel_view.h"
#include "forms/button.h"
#include "platform/ui/action_sheet.h"
#include "platform/ui/alert_view.h"

class SMActivityRecorder;

// The timer content of the recording screen: the main panel of chosen statistics (with its back,
// where the user chooses them), the paged strip of sub-panels and the button bar, with what the
// buttons do. Upright, stopping pauses a running recording and offers to save, to discard (after
// a confirmation; "no" offers the choices again) or to carry on, which resumes; saving posts
// "GO_TO_ACTIVITY_DETAIL_SCREEN". Turned sideways the same panels sit between the screen's side
// strips and stopping asks the recorder for a soft stop: carrying on takes it back, and saving
// stays on the recording screen. The recording screen shows `views()` and keeps this object and
// the recorder while it does. Main thread only.
class SMRealTimerDashboardVC : public SMDashboardContent,
                               public platform::ui::ActionSheetDelegate,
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
    static constexpr const char* kCustomiseKey = "dashboard.timer.mainPanel.customise";
    static constexpr const char* kReturnToTimerKey = "dashboard.timer.mainPanel.return";
    static constexpr int kDeleteAlertYesIndex = 1;

    // Where the parts go, in points of the screen (the 20-point status bar included).
    struct Layout {
        platform::ui::Rect mainPanel;
        platform::ui::Rect subPanels;
        platform::ui::Rect infoButton;
        SMTimerButtonsView::Layout buttons;
        bool landscape = false;
    };
    // Under the navigation bar, above the tab bar.
    static Layout portraitLayout();
    // 480 × 320 without navigation or tab bar: the panels in the middle, the buttons down the
    // right edge.
    static Layout landscapeLayout();

    static std::shared_ptr<SMRealTimerDashboardVC> initWithActivityRecorder(
        std::shared_ptr<SMActivityRecorder> activityRecorder,
        const Layout& layout = portraitLayout());

    const std::shared_ptr<SMTimerMainPanelView>& mainPanelView() const { return mainPanelView_; }
    const std::shared_ptr<SMTimerMainEditPanelView>& editPanelView() const {
        return editPanelView_;
    }
    const std::shared_ptr<SMButton>& infoButton() const { return infoButton_; }
    const SMSubPanelStrip& subPanelStrip() const { return *subPanelStrip_; }
    SMSubPanelStrip& subPanelStrip() { return *subPanelStrip_; }
    const SMTimerButtonsView& buttonBarView() const { return *buttonBarView_; }
    bool isLandscape() const { return layout_.landscape; }
    std::vector<std::shared_ptr<platform::ui::View>> views() const override;

    void customiseTimerButtonPressed();
    void returnToTimerButtonPressed();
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
    SMRealTimerDashboardVC(std::shared_ptr<SMActivityRecorder> activityRecorder,
                           const Layout& layout);
    void loadView();
    void showStopOptions();
    void carryOn();
    void save();

    std::shared_ptr<SMActivityRecorder> activityRecorder_;
    Layout layout_;
    std::shared_ptr<SMTimerMainPanelView> mainPanelView_;
    std::shared_ptr<SMTimerMainEditPanelView> editPanelView_;
    std::shared_ptr<SMButton> infoButton_;
    std::unique_ptr<SMSubPanelStrip> subPanelStrip_;
    std::unique_ptr<SMTimerButtonsView> buttonBarView_;
    std::shared_ptr<platform::ui::ActionSheet> stopOptions_;
    std::shared_ptr<platform::ui::AlertView> deleteAlert_;
};
