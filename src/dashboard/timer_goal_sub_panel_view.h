#pragma once

#include "dashboard/timer_sub_panel_view.h"

// The goal's progress under the timer: the target in the title, a completion bar, and what is
// done and what is left. It redraws when the elapsed whole second or the percentage moved.
class SMTimerGoalSubPanelView : public SMTimerSubPanelView {
  public:
    enum StatType { kDistanceGoal = 0, kTimeGoal = 1 };

    SMTimerGoalSubPanelView(platform::ui::Rect frame, const SMActivityRecorder& activityRecorder,
                            StatType statType);

    StatType statType() const { return statType_; }
    std::string title() const override;
    bool willUpdate() override;

  protected:
    void drawContentInContext(platform::ui::GraphicsContext& context,
                              platform::ui::Point origin) override;

  private:
    StatType statType_;
    double previousElapsedTimeToNearestSecond_ = 0;
    float previousPercentageComplete_ = -1;
};
