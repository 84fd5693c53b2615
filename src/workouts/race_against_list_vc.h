#pragma once

#include <memory>
#include <vector>

#include "data/activity_configuration.h"
#include "data/workout.h"
#include "forms/widget_render_vc.h"

// The races against earlier activities, and where one is chosen before recording: outside editing
// mode a race starts the recording with it; in editing mode a race opens its details, races can
// be deleted (soft delete) and the add row creates one. Main thread only; main thread's context.
class SMRaceAgainstListVC : public SMWidgetRenderVC {
  public:
    static constexpr const char* kTitleKey = "raceAgainstList.title";
    static constexpr const char* kEditButtonKey = "raceAgainstList.editbutton.label";
    static constexpr const char* kDoneButtonKey = "raceAgainstList.donebutton.label";
    static constexpr const char* kSectionKey = "raceAgainstList.section.label";
    static constexpr const char* kAddRowKey = "createRaceAgainst.addItem.label";
    static constexpr const char* kRowTemplate = "%@ : %@";
    static constexpr int kAddRowTag = -1;

    // `activityConfig` is the configuration being prepared for the next recording.
    explicit SMRaceAgainstListVC(std::shared_ptr<SMActivityConfiguration> activityConfig);

    void viewWillAppear() override;
    void widgetValueSelected(SMWidget& widget) override;
    void widgetDeleted(SMWidget& widget) override;
    void rightButtonPressed() override;

  private:
    void buildRows();

    std::shared_ptr<SMActivityConfiguration> activityConfig_;
    std::vector<std::shared_ptr<SMWorkout>> shownRaces_;
};
