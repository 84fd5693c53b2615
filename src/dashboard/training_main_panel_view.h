#pragma once

#include "dashboard/panel_readings.h"
#include "platform/notification_center.h"
#include "platform/ui/drawing_view.h"

class SMActivityRecorder;

// The short panel at the top of the training view: the positioning quality over two statistics,
// the left one from the general metrics and the right one from the workout (the distance or time
// to the next interval by the current interval's type, or the race's lead). It redraws when the
// elapsed whole second or the fix accuracy moved. The recorder outlives the panel. Main thread
// only.
class SMTrainingMainPanelView : public platform::ui::DrawingView {
  public:
    static constexpr double kHeight = 86;

    SMTrainingMainPanelView(platform::ui::Rect frame, int leftStat, int rightStat,
                            const SMActivityRecorder& activityRecorder);

    int leftStat() const { return leftStat_; }
    // The reference the right place shows now; −1 (nothing) for an interval of an unknown type.
    int rightStatShown() const;
    bool willUpdate() { return redrawWatch_.changed(activityRecorder_); }

  protected:
    void drawRect(platform::ui::GraphicsContext& context,
                  const platform::ui::Rect& bounds) override;

  private:
    int leftStat_;
    int rightStat_;
    const SMActivityRecorder& activityRecorder_;
    dashboard_readings::SecondAndAccuracyWatch redrawWatch_;
    platform::ObserverToken statsObserver_;
};
