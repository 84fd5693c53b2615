#pragma once

#include <memory>
#include <vector>

#include "data/activity.h"
#include "forms/widget_render_vc.h"

class SMAddEditRaceAgainst;

// Chooses the activity a new race is run against: the current profile's activities, not deleted
// and not yet raced against, newest first. The choice goes to the creation screen, which is not
// kept (it is below on the stack), and the chooser closes. Main thread only.
class SMRaceAgainstSelectActivity : public SMWidgetRenderVC {
  public:
    static constexpr const char* kTitleKey = "raceAgainst.selectactivity.title";
    static constexpr const char* kSectionKey = "raceAgainst.selectactivity.section.label";
    static constexpr const char* kNoActivitiesKey = "raceAgainstDetails.noactivities";

    explicit SMRaceAgainstSelectActivity(std::weak_ptr<SMAddEditRaceAgainst> creation);

    void viewWillAppear() override;
    void widgetValueSelected(SMWidget& widget) override;

  private:
    void buildRows();

    std::weak_ptr<SMAddEditRaceAgainst> creation_;
    std::vector<std::shared_ptr<SMActivity>> shownActivities_;
};
