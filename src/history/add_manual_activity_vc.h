#pragma once

#include <memory>
#include <vector>

#include "data/activity_type.h"
#include "forms/widget_render_vc.h"

// Entry of an activity by hand: name, activity type, day, start time of day, duration and
// distance (in the profile's unit). Saving stores one finished manual activity whose start is
// the entered wall-clock time read as UTC, and closes the screen; a blank name is refused with an
// alert and nothing is stored. Opened in editing mode. Main thread only.
class SMAddManualActivityVC : public SMWidgetRenderVC {
  public:
    static constexpr const char* kTitleKey = "addManualActivity.title";
    static constexpr const char* kSaveButtonKey = "addManual.button.save";
    static constexpr const char* kNameHeaderKey = "edithistory.label.section.label";
    static constexpr const char* kNameLabelKey = "edithistory.label.label";
    static constexpr const char* kNamePlaceholderKey = "edithistory.label.placeholder";
    static constexpr const char* kPropertiesHeaderKey = "edithistory.properties.section.label";
    static constexpr const char* kActivityTypeKey = "activity.label";
    static constexpr const char* kDateKey = "activity.date.label";
    static constexpr const char* kStartTimeKey = "activity.startedTime.label";
    static constexpr const char* kDurationKey = "activity.duration.label";
    static constexpr const char* kDistanceKey = "activity.distance.label";
    static constexpr const char* kAlertTitleKey = "addManualActivity.alert.title";
    static constexpr const char* kAlertMessageKey = "addManualActivity.alert.message";
    static constexpr const char* kNoTypeMessageKey = "addManualActivity.alert.notype";
    static constexpr const char* kAlertButton = "OK";

    enum Row : int { kType = 0, kDate = 1, kStartTime = 2, kDuration = 3, kDistance = 4 };

    SMAddManualActivityVC();

    // The item of a row: section 0 holds the name, section 1 the rest (Row).
    std::shared_ptr<SMWidget> item(int section, int row);

    void viewDidLoad() override;
    void rightButtonPressed() override;

  private:
    std::vector<std::shared_ptr<SMActivityType>> types_;
};
