#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dashboard/dashboard_content.h"
#include "dashboard/timer_sub_panel_view.h"
#include "dashboard/training_main_panel_view.h"

class SMActivityRecorder;

// The training content of the recording screen, for an interval training or a race: a short main
// panel with two statistics over one large panel, the intervals around the current one or the
// two completion bars of the race. Without either it shows nothing. The screen keeps this object
// and the recorder while it shows `views()`. Main thread only.
class SMTrainingDashboardVC : public SMDashboardContent {
  public:
    static constexpr platform::ui::Rect kMainPanelFrame{0, 69, 320,
                                                        SMTrainingMainPanelView::kHeight};
    static constexpr platform::ui::Rect kSubPanelFrame{0, 160, 320, 271};

    static std::shared_ptr<SMTrainingDashboardVC> initWithActivityRecorder(
        std::shared_ptr<SMActivityRecorder> activityRecorder, std::string workoutName);

    const std::shared_ptr<SMTrainingMainPanelView>& mainPanelView() const { return mainPanel_; }
    const std::shared_ptr<SMTimerSubPanelView>& subPanelView() const { return subPanel_; }
    std::vector<std::shared_ptr<platform::ui::View>> views() const override;

  private:
    SMTrainingDashboardVC(std::shared_ptr<SMActivityRecorder> activityRecorder,
                          std::string workoutName);
    void loadView();

    std::shared_ptr<SMActivityRecorder> activityRecorder_;
    std::string workoutName_;
    std::shared_ptr<SMTrainingMainPanelView> mainPanel_;
    std::shared_ptr<SMTimerSubPanelView> subPanel_;
};
