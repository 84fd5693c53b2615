#pragma once

#include <memory>

#include "data/activity_configuration.h"
#include "forms/widget_render_vc.h"

// Defines a time goal on the spot: when the user closes the duration picker, the goal is stored
// as a new workout and the recording starts with it. Main thread only.
class SMDefineTimeGoalVC : public SMWidgetRenderVC {
  public:
    static constexpr const char* kTitleKey = "definetime.item.title";
    static constexpr const char* kSectionKey = "definetime.section.label";
    static constexpr const char* kTimeLabelKey = "definetime.item.time.label";
    static constexpr const char* kWorkoutKindKey = "definetime.item.workout.time";

    explicit SMDefineTimeGoalVC(std::shared_ptr<SMActivityConfiguration> activityConfig);

    const std::shared_ptr<SMWidget>& timeRow() const { return timeRow_; }

    void widgetEditComplete(SMWidget& widget) override;

  private:
    std::shared_ptr<SMActivityConfiguration> activityConfig_;
    std::shared_ptr<SMWidget> timeRow_;
};
