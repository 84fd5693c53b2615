#pragma once

#include <memory>

#include "data/profile.h"
#include "forms/widget_render_vc.h"
#include "platform/ui/alert_view.h"

// The editor that adds an activity type or renames the one the list chose (the list passes it
// through the application-wide entries of activity_type_keys.h), saving by the data access
// object's one rule for type names. Main thread only.
class SMActivityAddNew : public SMWidgetRenderVC {
  public:
    static constexpr const char* kEditTitle = "Edit Activity";
    static constexpr const char* kTitleKey = "activityaddnew.title";
    static constexpr const char* kSectionKey = "activityaddnew.section.label";
    static constexpr const char* kDoneButtonKey = "activityaddnew.donebutton.label";
    static constexpr const char* kCancelButtonKey = "activityaddnew.cancelbutton.label";
    static constexpr const char* kNameLabelKey = "activityaddnew.activity.label";
    static constexpr const char* kValidationTitleKey = "activityaddnew.validation.title";
    static constexpr const char* kValidationDescriptionKey =
        "activityaddnew.validation.description";
    static constexpr const char* kValidationButtonKey = "activityaddnew.validation.button";

    SMActivityAddNew();

    const std::shared_ptr<SMProfile>& profileInContext() const { return profileInContext_; }
    const std::shared_ptr<SMWidget>& addNewActivityType() const { return addNewActivityType_; }
    bool isRenaming() const { return renaming_; }

    void leftButtonPressed() override;
    void rightButtonPressed() override;

  private:
    void goBack();

    std::shared_ptr<SMProfile> profileInContext_;
    std::shared_ptr<SMWidget> addNewActivityType_;
    bool renaming_ = false;
};
