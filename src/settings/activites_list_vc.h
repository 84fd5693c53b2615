#pragma once

#include <memory>
#include <vector>

#include "data/activity_type.h"
#include "data/profile.h"
#include "forms/widget_render_vc.h"

// The settings list of the current profile's activity types: delete (down to the last one),
// reorder on screen, and choose a type to rename or the add row to add one in `SMActivityAddNew`.
// Deleting only sets the type's `deleted` flag. The table starts in editing mode; the right
// button toggles it. Main thread only; works on the main thread's store context.
class SMActivitesListVC : public SMWidgetRenderVC {
  public:
    static constexpr const char* kTitleKey = "activitytype.title";
    static constexpr const char* kDoneButtonKey = "activitytype.donebutton.label";
    static constexpr const char* kEditButtonKey = "activitytype.editbutton.label";
    static constexpr const char* kSectionHeaderKey =
        "activitytype.addNewActivityType.section.label";
    static constexpr const char* kAddRowKey = "activitytype.addNewActivityType.label";
    static constexpr int kMinimumRows = 2;
    static constexpr int kAddRowTag = -1;

    SMActivitesListVC();

    const std::shared_ptr<SMProfile>& profileInContext() const { return profileInContext_; }
    const std::shared_ptr<SMWidgetSection>& secActivityList() const { return secActivityList_; }

    void viewWillAppear() override;
    void widgetDeleted(SMWidget& widget) override;
    void widgetValueSelected(SMWidget& widget) override;
    void rightButtonPressed() override;

  private:
    void addActivityListSection();
    static std::shared_ptr<SMActivityType> typeOf(const SMWidget& widget);

    std::shared_ptr<SMProfile> profileInContext_;
    std::shared_ptr<SMWidgetSection> secActivityList_;
    // The rows refer to their types without keeping them; the screen keeps them.
    std::vector<std::shared_ptr<SMActivityType>> shownTypes_;
};
