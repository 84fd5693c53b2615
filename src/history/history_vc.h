#pragma once

#include <memory>
#include <vector>

#include "data/activity.h"
#include "forms/widget_render_vc.h"

// The list of the current profile's activities, newest first, one row each with its type,
// distance and duration, and in editing mode a row that opens the manual entry. A row opens the
// activity's details; deleting one only sets the activity's `deleted` flag. The rows are built
// afresh each time the screen is shown; the distance unit is the one read when it was created.
// A list that has never shown an activity starts in editing mode. Main thread only.
class SMHistoryVC : public SMWidgetRenderVC {
  public:
    static constexpr const char* kTitleKey = "history.title";
    static constexpr const char* kEditButtonKey = "history.button.edit";
    static constexpr const char* kDoneButtonLabelKey = "historylist.donebutton.label";
    static constexpr const char* kEditButtonLabelKey = "historylist.editbutton.label";
    static constexpr const char* kSectionHeaderKey = "history.sectionheader.activityhistory";
    static constexpr const char* kAddManualKey = "history.item.addmanual.button";
    static constexpr int kAddManualTag = -1;

    SMHistoryVC();

    int historyCount() const { return historyCount_; }
    bool mEditEnabled() const { return mEditEnabled_; }
    int distance() const { return distance_; }

    void viewWillAppear() override;
    void addHistoryWidget();
    void widgetValueSelected(SMWidget& widget) override;
    void rightButtonPressed() override;
    void widgetDeleted(SMWidget& widget) override;

  private:
    void setRightButtonTitle(const char* key);
    void push(std::shared_ptr<platform::ui::ViewController> screen);

    int historyCount_ = 0;
    bool mEditEnabled_ = false;
    int distance_;
    std::vector<std::shared_ptr<SMActivity>> shownActivities_;
};
