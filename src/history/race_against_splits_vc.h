#pragma once

#include <memory>
#include <vector>

#include "data/activity.h"
#include "data/personal_best_result.h"
#include "data/workout.h"
#include "forms/widget_render_vc.h"

// One race-against workout: the best time of the activities recorded with it and of its track,
// then the bests of the track over whole units. A workout never raced shows that there are no
// times, with help. Main thread only.
class SMRaceAgainstSplitsVC : public SMWidgetRenderVC {
  public:
    static constexpr const char* kBestTimeKey = "raceAgainstDetails.bestTimeLabel";
    enum Section : int { kSectionBestTime = 0, kSectionBests = 1 };

    explicit SMRaceAgainstSplitsVC(std::shared_ptr<SMWorkout> workout);

    // The activity whose time the best-time row shows; none when the workout was never raced.
    const std::shared_ptr<SMActivity>& bestTimeActivity() const { return bestTimeActivity_; }

    void viewDidLoad() override;
    void widgetValueSelected(SMWidget& widget) override;

  private:
    std::shared_ptr<SMWorkout> workout_;
    std::shared_ptr<SMActivity> bestTimeActivity_;
    std::vector<SMPersonalBestResult> results_;
};
