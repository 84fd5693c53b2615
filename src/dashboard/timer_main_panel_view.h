#pragma once

#include <memory>
#include <optional>

#include "dashboard/panel_readings.h"
#include "dashboard/stats_strings.h"
#include "platform/notification_center.h"
#include "platform/ui/drawing_view.h"

class SMActivityRecorder;

// The timer's main panel: the positioning quality over three chosen statistics of the activity
// type, a large primary one and two smaller ones below it. During the start countdown the primary
// place shows the seconds still to count down. The statistics are rebuilt before every drawing;
// about ten statistics updates a second arrive while recording, so the panel redraws only when
// the whole elapsed second or the accuracy of the current fix changed. The recorder outlives the
// panel (the recording screen owns both). Main thread only.
class SMTimerMainPanelView : public platform::ui::DrawingView {
  public:
    static constexpr const char* kPedoTitleKey = "dashboard.timer.mainPanel.pedo.title";

    SMTimerMainPanelView(platform::ui::Rect frame, const SMActivityRecorder& activityRecorder);

    bool countDownTimerOn() const { return countDownTimerOn_; }
    int countDownTime() const { return countDownTime_; }
    // Whether the elapsed whole second or the fix accuracy moved since the last redraw; both are
    // remembered when they did.
    bool willUpdate();
    void reloadStatsStrings();

    const std::optional<SMStatsStrings>& primaryDisplayStatStrings() const { return primary_; }
    const std::optional<SMStatsStrings>& leftDisplayStatStrings() const { return left_; }
    const std::optional<SMStatsStrings>& rightDisplayStatStrings() const { return right_; }

  protected:
    void drawRect(platform::ui::GraphicsContext& context,
                  const platform::ui::Rect& bounds) override;

  private:
    std::string title() const;

    const SMActivityRecorder& activityRecorder_;
    std::optional<SMStatsStrings> primary_;
    std::optional<SMStatsStrings> left_;
    std::optional<SMStatsStrings> right_;
    dashboard_readings::SecondAndAccuracyWatch redrawWatch_;
    bool countDownTimerOn_ = false;
    int countDownTime_ = 0;
    platform::ObserverToken statsObserver_;
    platform::ObserverToken buttonObserver_;
    platform::ObserverToken countDownObserver_;
};
