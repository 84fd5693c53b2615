#pragma once

#include <memory>

#include "data/activity_configuration.h"
#include "forms/widget_render_vc.h"

// Defines a distance goal on the spot: when the user closes the distance picker, the goal is
// stored as a new workout and the recording starts with it. Main thread only.
class SMDefineDistanceGoalVC : public SMWidgetRenderVC {
  public:
    static constexpr const char* kTitleKey = "definedistance.title";
    static constexpr const char* kSectionKey = "definedistance.section.label";
    static constexpr const char* kDistanceLabelKey = "definedistance.item.distance.label";
    static constexpr const char* kWorkoutKindKey = "definetime.item.workout.distance";
    static constexpr double kKilometresPerMile = 1.60934424;

    explicit SMDefineDistanceGoalVC(std::shared_ptr<SMActivityConfiguration> activityConfig);

    const std::shared_ptr<SMWidget>& distanceRow() const { return distanceRow_; }

    void widgetEditComplete(SMWidget& widget) override;

  private:
    std::shared_ptr<SMActivityConfiguration> activityConfig_;
    std::shared_ptr<SMWidget> distanceRow_;
};
