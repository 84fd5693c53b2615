#pragma once

#include <memory>
#include <vector>

#include "data/activity_configuration.h"
#include "data/workout.h"
#include "forms/widget_render_vc.h"

// Chooses one of the current profile's interval trainings (oldest first) and starts the recording
// with it. Without any, one row says so. Main thread only.
class SMSelectIntervalTrainingVC : public SMWidgetRenderVC {
  public:
    static constexpr const char* kTitleKey = "selectintervaltraining.title";
    static constexpr const char* kSectionKey = "selectintervaltraining.section.label";
    static constexpr const char* kNoTrainingsKey = "selectintervaltraining.nointervaltrainings";
    static constexpr const char* kHelpKey = "selectIntervalTraining.helpkey";
    static constexpr const char* kHelpTitleKey = "selectIntervalTraining.helptitle";
    static constexpr const char* kHelpTextKey = "selectIntervalTraining.helptext";
    static constexpr int kNoTrainingsTag = -1;

    explicit SMSelectIntervalTrainingVC(std::shared_ptr<SMActivityConfiguration> activityConfig);

    void viewWillAppear() override;
    void widgetValueSelected(SMWidget& widget) override;

  private:
    void buildRows();

    std::shared_ptr<SMActivityConfiguration> activityConfig_;
    std::vector<std::shared_ptr<SMWorkout>> shownTrainings_;
};
