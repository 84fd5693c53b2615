#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dashboard/timer_sub_panel_view.h"

class SMActivityRecorder;

// The paged strip under the timer's main panel: a goal panel when the recording has a goal, the
// pace and speed history and the splits, one page shown at a time. A tap on the right or left
// half of the page turns to the next or previous one, wrapping around. Without a goal the page
// the user last rested on is kept per activity type in the key-value store (under the type's
// label followed by "subPanelStats") and shown again at the next recording of that type; with a
// goal the strip starts at the goal and remembers nothing. The recorder outlives the strip. Main
// thread only.
class SMSubPanelStrip {
  public:
    static constexpr const char* kSubPanelStatsSuffix = "subPanelStats";

    SMSubPanelStrip(platform::ui::Rect frame, const SMActivityRecorder& activityRecorder);

    // The panels in page order.
    const std::vector<std::shared_ptr<SMTimerSubPanelView>>& panels() const { return panels_; }
    int currentPage() const { return currentPage_; }
    bool hasGoalPanel() const { return hasGoalPanel_; }
    // Shows `page` (taken modulo the page count) and, without a goal, remembers it for the type.
    void pageChanged(int page);
    std::vector<std::shared_ptr<platform::ui::View>> views() const;

  private:
    void loadSubPanelViews(platform::ui::Rect frame);
    void showPage(int page);
    std::string storeKey() const;

    const SMActivityRecorder& activityRecorder_;
    std::vector<std::shared_ptr<SMTimerSubPanelView>> panels_;
    bool hasGoalPanel_ = false;
    int currentPage_ = 0;
};
