#pragma once

#include <memory>

#include "data/activity.h"
#include "forms/widget_render_vc.h"

// Creates a race against an earlier activity: a name, the activity to race (chosen in
// SMRaceAgainstSelectActivity) and how many seconds faster than it the user wants to be. Save
// refuses a missing track, an empty name and a goal longer than the track, each with an alert;
// cancel leaves without storing anything. Main thread only; main thread's store context.
class SMAddEditRaceAgainst : public SMWidgetRenderVC {
  public:
    static constexpr const char* kTitleKey = "createRaceAgainst.title";
    static constexpr const char* kSaveButtonKey = "createRaceAgainst.saveButton.label";
    static constexpr const char* kCancelButtonKey = "createRaceAgainst.cancelButton.label";
    static constexpr const char* kNameSectionKey = "createRaceAgainst.label.section.label";
    static constexpr const char* kNameLabelKey = "createRaceAgainst.mainlabel";
    static constexpr const char* kNamePlaceholderKey = "createRaceAgainst.defaultValue";
    static constexpr const char* kTrackSectionKey = "createRaceAgainst.trackheader";
    static constexpr const char* kTrackLabelKey = "createRaceAgainst.activityLabel";
    static constexpr const char* kGoalLabelKey = "createRaceAgainst.goalLabel";
    static constexpr const char* kAlertTitleKey = "createRaceAgainst.alert.title";
    static constexpr const char* kNoTrackMessageKey = "createRaceAgainst.alert.activityMessage";
    static constexpr const char* kNoNameMessageKey = "createRaceAgainst.alert.labelMessage";
    static constexpr const char* kGoalMessageKey = "createRaceAgainst.alert.goalerror";
    static constexpr const char* kAlertButton = "OK";
    static constexpr int kTrackRowTag = 1;
    static constexpr int kGoalRowTag = 2;

    SMAddEditRaceAgainst();

    const std::shared_ptr<SMActivity>& activityTrack() const { return activityTrack_; }
    // The activity chosen as the track; its row takes the place of the choice row.
    void setActivityTrack(std::shared_ptr<SMActivity> activity);
    const std::shared_ptr<SMWidget>& nameRow() const { return nameRow_; }
    const std::shared_ptr<SMWidget>& goalRow() const { return goalRow_; }

    void widgetValueSelected(SMWidget& widget) override;
    void leftButtonPressed() override;
    void rightButtonPressed() override;

  private:
    void close();

    std::shared_ptr<SMActivity> activityTrack_;
    std::shared_ptr<SMWidget> nameRow_;
    std::shared_ptr<SMWidgetSection> trackSection_;
    std::shared_ptr<SMWidget> goalRow_;
};
