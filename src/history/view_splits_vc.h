#pragma once

#include <memory>

#include "data/activity.h"
#include "forms/widget_render_vc.h"

// The splits of one activity in the current distance unit, with its total time above them. An
// activity without splits in that unit shows a row saying so and opens the screen's help.
// Built once, when the view loads. Main thread only.
class SMViewSplitsVC : public SMWidgetRenderVC {
  public:
    static constexpr const char* kTitleKey = "splits.title.splits";
    static constexpr const char* kDurationKey = "splits.item.duration";
    static constexpr const char* kSplitsHeaderKey = "splits.sectionheader.splits";
    static constexpr const char* kNoSplitsKey = "splits.nosplits";
    static constexpr const char* kHelpKey = "splits.helpkey";
    static constexpr const char* kHelpTextKey = "splits.helptext";
    static constexpr const char* kHelpTitleKey = "splits.helptitle";

    explicit SMViewSplitsVC(std::shared_ptr<SMActivity> selectedActivity);

    const std::shared_ptr<SMActivity>& selectedActivity() const { return selectedActivity_; }

    void viewDidLoad() override;

  private:
    std::shared_ptr<SMActivity> selectedActivity_;
};
