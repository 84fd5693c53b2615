#pragma once

#include <memory>
#include <vector>

#include "data/workout.h"
#include "forms/widget_render_vc.h"

// The current profile's interval trainings, oldest first. Outside editing mode a training opens
// in the training editor; in editing mode trainings can be deleted (soft delete) and the add row
// starts a new one. Each time it is shown it drops the store context's unsaved changes, so edits
// abandoned on the screens behind it are forgotten. Main thread only; main thread's context.
class SMIntervalTrainingVC : public SMWidgetRenderVC {
  public:
    static constexpr const char* kTitleKey = "intervaltraininglist.title";
    static constexpr const char* kEditButtonKey = "intervaltraininglist.editbutton.label";
    static constexpr const char* kDoneButtonKey = "intervaltraininglist.donebutton.label";
    static constexpr const char* kSectionKey = "intervaltraininglist.section.label";
    static constexpr const char* kAddRowKey = "intervaltraininglist.item.addnew";
    static constexpr int kAddRowTag = -1;

    SMIntervalTrainingVC();

    void viewWillAppear() override;
    void widgetValueSelected(SMWidget& widget) override;
    void widgetDeleted(SMWidget& widget) override;
    void rightButtonPressed() override;

  private:
    void buildRows();

    std::vector<std::shared_ptr<SMWorkout>> shownWorkouts_;
};
