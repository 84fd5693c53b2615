#pragma once

#include <memory>
#include <vector>

#include "data/activity_type.h"
#include "data/workout.h"
#include "forms/widget_render_vc.h"

// Where the personal bests start: the profile's activity types, and every race-against workout
// labelled with its track's type. A type opens its list of bests, a race-against its splits
// screen. Main thread only.
class SMPersonalBestVC : public SMWidgetRenderVC {
  public:
    static constexpr const char* kTitleKey = "personalBest.title";
    static constexpr const char* kActivitiesHeaderKey = "personalBest.activities.header";
    static constexpr const char* kRaceAgainstHeaderKey = "personalBest.raceAgainst.header";
    static constexpr const char* kNoWorkoutsKey = "personalBest.raceAgainstBest.noworkouts";
    enum Section : int { kSectionTypes = 0, kSectionRaceAgainst = 1 };

    SMPersonalBestVC();

    void viewWillAppear() override;
    void widgetValueSelected(SMWidget& widget) override;

  private:
    std::vector<std::shared_ptr<SMActivityType>> shownTypes_;
    std::vector<std::shared_ptr<SMWorkout>> shownWorkouts_;
};
