#pragma once

#include <memory>

#include "dashboard/panel_readings.h"
#include "dashboard/timer_sub_panel_view.h"

class SMPaceInterval;

// The efforts of the intervals around the current one as bars on four pace levels (stop, slow,
// medium, fast): the two before it, the current one, the next two, fainter the further they are
// from the current one, with each interval's length written on its bar; the average pace and the
// current speed below. A place without an interval stays empty. It redraws when the elapsed whole
// second moved.
class SMTrainingIntervalSubPanelView : public SMTimerSubPanelView {
  public:
    static constexpr const char* kTitleKey = "dashboard.timer.subPanel.interval.title";
    static constexpr const char* kYAxisKeyFormat =
        "dashboard.timer.subPanel.interval.yaxis.%d.value";
    static constexpr double kHeight = 271;
    static constexpr double kLevelHeight = 42;
    static constexpr double kBarWidth = 30;
    // Chart points: the bars stand on this line, the first bar starts at kFirstBarX.
    static constexpr double kBaseline = 186;
    static constexpr double kFirstBarX = 35;
    static constexpr double kBarPitch = 45;

    SMTrainingIntervalSubPanelView(platform::ui::Rect frame,
                                   const SMActivityRecorder& activityRecorder);

    std::string title() const override;
    bool willUpdate() override;
    // 42 points a pace level above stop, which stands 42 high.
    static double barHeight(const SMPaceInterval& interval);
    // How faint a bar of this priority is drawn: 0 the current interval, 4 the outer ones.
    static double barAlpha(int priority) { return 1 - 0.2 * priority; }

  protected:
    void drawContentInContext(platform::ui::GraphicsContext& context,
                              platform::ui::Point origin) override;

  private:
    void drawIntervalGraphInContext(platform::ui::GraphicsContext& context,
                                    platform::ui::Point chart);
    void drawInterval(const std::shared_ptr<SMPaceInterval>& interval, int slot, int priority,
                      platform::ui::GraphicsContext& context, platform::ui::Point chart);

    dashboard_readings::SecondWatch redrawWatch_{1.0};
};
