#pragma once

#include <memory>

#include "data/activity_configuration.h"
#include "data/activity_type.h"
#include "forms/widget_render_vc.h"

// What to record against, for the activity type already chosen: nothing (a free recording, which
// starts at once), an interval training, a distance or time goal, or a race against an earlier
// activity. Main thread only.
class SMSelectWorkoutVC : public SMWidgetRenderVC {
  public:
    static constexpr const char* kSectionKey = "selectworkout.sectionheader.chooseworkout";
    static constexpr const char* kTitleKey = "selectworkout.title";
    enum Row : int {
        kRowBasic = 1,
        kRowIntervalTraining = 2,
        kRowCustomGoal = 3,
        kRowRaceAgainst = 4,
    };

    explicit SMSelectWorkoutVC(std::shared_ptr<SMActivityConfiguration> activityConfig);
    static std::shared_ptr<SMSelectWorkoutVC> initWithActivityType(
        std::shared_ptr<SMActivityType> activityType);

    const std::shared_ptr<SMActivityConfiguration>& activityConfig() const {
        return activityConfig_;
    }

    void widgetValueSelected(SMWidget& widget) override;

  private:
    std::shared_ptr<SMActivityConfiguration> activityConfig_;
};
