#pragma once

#include "dashboard/panel_readings.h"
#include "dashboard/timer_sub_panel_view.h"

// The last 18 minutes as bars (the pace or the speed of each minute against the average), with the
// average and the last minute's value under them. It redraws when the elapsed whole second moved.
class SMTimerHistoricStatsSubPanelView : public SMTimerSubPanelView {
  public:
    enum StatType { kSpeed = 0, kPace = 1 };
    static constexpr const char* kPaceTitleKey = "dashboard.timer.subPanel.historic.pace.title";
    static constexpr const char* kSpeedTitleKey = "dashboard.timer.subPanel.historic.speed.title";

    SMTimerHistoricStatsSubPanelView(platform::ui::Rect frame,
                                     const SMActivityRecorder& activityRecorder, StatType statType);

    StatType statType() const { return statType_; }
    std::string title() const override;
    bool willUpdate() override;

  protected:
    void drawContentInContext(platform::ui::GraphicsContext& context,
                              platform::ui::Point origin) override;

  private:
    StatType statType_;
    dashboard_readings::SecondWatch redrawWatch_;
};
