#pragma once

#include <string>

#include "dashboard/timer_sub_panel_view.h"

class SMGeneralRealTimeMetrics;

// The race against an earlier activity: the user's distance and speed, the user's and the
// competitor's completion bars (the user's may pass 100 %, the competitor's stops there), and the
// competitor's distance and speed. It redraws when the elapsed whole second or either percentage
// moved.
class SMTrainingGhostSubPanelView : public SMTimerSubPanelView {
  public:
    static constexpr const char* kTitleKey = "dashboard.timer.subPanel.ghost.title";
    static constexpr const char* kYouKey = "dashboard.timer.subPanel.ghost.you";
    static constexpr const char* kCompetitorKey = "dashboard.timer.subPanel.ghost.competitor";
    static constexpr double kHeight = 271;

    SMTrainingGhostSubPanelView(platform::ui::Rect frame,
                                const SMActivityRecorder& activityRecorder,
                                std::string workoutName);

    std::string title() const override;
    bool willUpdate() override;

  protected:
    void drawContentInContext(platform::ui::GraphicsContext& context,
                              platform::ui::Point origin) override;

  private:
    // A distance and a speed side by side, the first behind a marker of `markerColor`.
    void drawStats(platform::ui::GraphicsContext& context, const SMGeneralRealTimeMetrics& metrics,
                   platform::ui::Point at, const platform::ui::Color& markerColor);

    std::string workoutName_;
    double previousElapsedTimeToNearestSecond_ = 0;
    float previousYouPercentageComplete_ = -1;
    float previousGhostPercentageComplete_ = -1;
};
