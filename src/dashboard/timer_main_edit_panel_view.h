#pragma once

#include <memory>

#include "dashboard/timer_panel_stats_choice.h"
#include "platform/ui/drawing_view.h"

class SMActivityType;

// The back of the timer's main panel, where the user chooses its three statistics for the
// activity type: one row per place with an arrow at each end. A tap on a row's left or right
// third steps that place backwards or forwards through the choices and stores the choice at
// once. The activity type outlives the panel. Main thread only.
class SMTimerMainEditPanelView : public platform::ui::DrawingView {
  public:
    static constexpr const char* kTitleKey = "dashboard.timer.editPanel.title";
    static constexpr const char* kPrimaryPlaceKey = "dashboard.timer.editPanel.primary";
    static constexpr const char* kLeftPlaceKey = "dashboard.timer.editPanel.left";
    static constexpr const char* kRightPlaceKey = "dashboard.timer.editPanel.right";
    static constexpr double kFirstRowTop = 34;
    static constexpr double kRowHeight = 40;

    SMTimerMainEditPanelView(platform::ui::Rect frame,
                             std::shared_ptr<SMActivityType> activityType);

    SMTimerPanelStatsChoice::Choice choice() const;
    // The row at `y` (points of the panel), or none above or below the rows.
    static std::optional<SMTimerPanelStatsChoice::Place> placeAt(double y);

  protected:
    void drawRect(platform::ui::GraphicsContext& context,
                  const platform::ui::Rect& bounds) override;
    void tapped(platform::ui::Point point) override;

  private:
    std::shared_ptr<SMActivityType> activityType_;
};
