/*
 * Declares the goal-kind menu: localization keys for its title, section and rows, the two row tags
 * its tap handler switches on, and the configuration handed to the screen that opens.
 */
#pragma once

#include <memory>

#include "data/activity_configuration.h"
#include "forms/widget_render_vc.h"

// Chooses the kind of goal to define: a distance or a time. Main thread only.
class SMSelectCustomGoalVC : public SMWidgetRenderVC {
  public:
    static constexpr const char* kTitleKey = "selectcustomgoal.title";
    static constexpr const char* kSectionKey = "selectcustomgoal.section.label";
    static constexpr const char* kDistanceLabelKey = "selectcustomgoal.item.distance.label";
    static constexpr const char* kDistanceIconKey = "selectcustomgoal.item.distance.icon";
    static constexpr const char* kTimeLabelKey = "selectcustomgoal.item.time.label";
    static constexpr const char* kTimeIconKey = "selectcustomgoal.item.time.icon";
    // These tags are the only way widgetValueSelected tells the rows apart, so they must stay
    // distinct.
    static constexpr int kDistanceTag = 1;
    static constexpr int kTimeTag = 2;

    explicit SMSelectCustomGoalVC(std::shared_ptr<SMActivityConfiguration> activityConfig);

    void widgetValueSelected(SMWidget& widget) override;

  private:
    // Passed on as the same shared object, not a copy.
    std::shared_ptr<SMActivityConfiguration> activityConfig_;
};
