#pragma once

#include <memory>
#include <string>

#include "data/activity.h"
#include "forms/widget_render_vc.h"
#include "sharing/activity_sharing_sections.h"

// The details of one finished activity: its name (editable in place), its summary figures, and
// for a recorded activity the ways into its route map, splits, photos and speed and pace graph.
// It is opened from the history list ("COME_FROM_HOME_SCREEN" set) or right after a recording
// was saved; in the second case a "Home" button leads back to the start. Its sections are built
// once per view load ("DATA_LOADED"), so coming back from a screen further on keeps them.
// Main thread only.
class SMActivityDetailsView : public SMWidgetRenderVC {
  public:
    // Application-wide flags telling the two ways of arrival apart.
    static constexpr const char* kComeFromHomeScreenKey = "COME_FROM_HOME_SCREEN";
    static constexpr const char* kAlreadyLaunchActivityDetailKey = "ALREADY_LAUNCH_ACTIVITY_DETAIL";
    static constexpr const char* kNeedToGoInHomeScreenKey = "NEED_TO_GO_IN_HOME_SCREEN";
    static constexpr const char* kDataLoadedKey = "DATA_LOADED";
    static constexpr const char* kComeForNewLoginKey = "COME_FOR_NEW_LOGIN";
    static constexpr const char* kHomeButtonTitle = "Home";
    static constexpr const char* kNoWorkoutText = "No Workout";

    static constexpr const char* kNameHeaderKey = "activityDetails.label.section.label";
    static constexpr const char* kNameLabelKey = "activityDetails.label";
    static constexpr const char* kNamePlaceholderKey = "activityDetails.label.placeholder";
    static constexpr const char* kActivityTypeKey = "activityDetails.activityType.label";
    static constexpr const char* kTotalDistanceKey = "activityDetails.totalDistance.label";
    static constexpr const char* kDurationKey = "activityDetails.duration.label";
    static constexpr const char* kStartTimeKey = "activityDetails.starttime.label";
    static constexpr const char* kEndTimeKey = "activityDetails.endtime.label";
    static constexpr const char* kAvgPaceKey = "activityDetails.avgPace.label";
    static constexpr const char* kBurnedKey = "activityDetails.burned.label";
    static constexpr const char* kStepsKey = "activityDetails.steps.label";
    static constexpr const char* kClimbedKey = "activityDetails.climbed.label";
    static constexpr const char* kWorkoutKey = "activityDetails.workout.label";
    static constexpr const char* kAvgSpeedKey = "activityDetails.avgSpeed.label";
    static constexpr const char* kDateKey = "activityDetails.date.label";
    static constexpr const char* kPropertiesHeaderKey = "activityDetails.properties.section.label";
    static constexpr const char* kRouteMapKey = "activityDetails.routeMap.label";
    static constexpr const char* kSplitsKey = "activityDetails.splits.label";
    static constexpr const char* kAllPhotosKey = "activityDetails.allPhotos.label";
    static constexpr const char* kPaceGraphKey = "activityDetails.paceGraph.label";

    enum Section : int {
        kSectionName = 0,
        kSectionSummary = 1,
        kSectionProperties = 2,
    };
    enum Property : int { kRouteMap = 0, kSplits = 1, kAllPhotos = 2, kPaceGraph = 3 };

    explicit SMActivityDetailsView(std::shared_ptr<SMActivity> selectedActivity);

    const std::shared_ptr<SMActivity>& selectedActivity() const { return selectedActivity_; }

    void viewDidLoad() override;
    void viewDidAppear() override;
    void addNameLabel();
    void addActivityDetails();
    void addActivityDetailsForComeFromhomeScreen();
    void addActivityProperties();
    void widgetValueChanged(SMWidget& widget) override;
    void widgetValueSelected(SMWidget& widget) override;
    void rightButtonPressed() override;

  private:
    // The summary rows; `startText` and `endText` are the times of day as the kind of activity
    // shows them.
    void addSummary(const std::string& startText, const std::string& endText);
    std::shared_ptr<SMWidgetSection> addSection(int tag, const std::string& header);
    void push(std::shared_ptr<platform::ui::ViewController> screen);

    std::shared_ptr<SMActivity> selectedActivity_;
    // Opened right after a recording was saved rather than from the history.
    bool justSaved_ = false;
    // Sending the activity to the training log and sharing it.
    SMActivitySharingSections sharing_;
};
