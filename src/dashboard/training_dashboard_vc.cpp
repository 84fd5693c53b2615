/*
 * Builds the training panels according to which real-time statistics the recorder has. Interval
 * training takes precedence over a race. With neither, no panels are made and `views` is empty.
 * Instances come only from `initWithActivityRecorder`, which constructs the object and loads its
 * panels once. The panels get the recorder by reference, and the shared pointer kept here holds
 * the recorder for as long as this object lives.
 */
#include "dashboard/training_dashboard_vc.h"

#include "dashboard/stats_strings_builder.h"
#include "dashboard/training_ghost_sub_panel_view.h"
#include "dashboard/training_interval_sub_panel_view.h"
#include "data/pace_interval.h"
#include "recording/activity_recorder.h"
#include "stats/interval_training_real_time_stats.h"

using Builder = SMStatsStringsBuilder;

std::shared_ptr<SMTrainingDashboardVC> SMTrainingDashboardVC::initWithActivityRecorder(
    std::shared_ptr<SMActivityRecorder> activityRecorder, std::string workoutName) {
    // `new` is used because the constructor is private, which `std::make_shared` cannot reach.
    std::shared_ptr<SMTrainingDashboardVC> content(
        new SMTrainingDashboardVC(std::move(activityRecorder), std::move(workoutName)));
    content->loadView();
    return content;
}

SMTrainingDashboardVC::SMTrainingDashboardVC(std::shared_ptr<SMActivityRecorder> activityRecorder,
                                             std::string workoutName)
    : activityRecorder_(std::move(activityRecorder)), workoutName_(std::move(workoutName)) {}

void SMTrainingDashboardVC::loadView() {
    const auto& stats = *activityRecorder_->realTimeActivityStats();
    if (const auto intervals = stats.intervalTrainingRealTimeStats()) {
        const auto& current = intervals->currentInterval();
        // Only a current timed interval shows the time to the next interval. No current interval,
        // or any other interval type, shows the distance. The choice is made once, at load.
        const bool distance = !current || current->type() != SMPaceInterval::kTimedInterval;
        mainPanel_ = std::make_shared<SMTrainingMainPanelView>(
            kMainPanelFrame, Builder::kStatTotalElapsedTime,
            distance ? Builder::kStatIntervalDistanceToNext : Builder::kStatIntervalTimeToNext,
            *activityRecorder_);
        subPanel_ =
            std::make_shared<SMTrainingIntervalSubPanelView>(kSubPanelFrame, *activityRecorder_);
    } else if (stats.raceAgainstRealTimeStats()) {
        mainPanel_ = std::make_shared<SMTrainingMainPanelView>(
            kMainPanelFrame, Builder::kStatTotalElapsedTime, Builder::kStatGhostAheadByDistance,
            *activityRecorder_);
        subPanel_ = std::make_shared<SMTrainingGhostSubPanelView>(kSubPanelFrame,
                                                                  *activityRecorder_, workoutName_);
    }
}

std::vector<std::shared_ptr<platform::ui::View>> SMTrainingDashboardVC::views() const {
    // Both branches of `loadView` set the two panels together, so a main panel always comes with a
    // sub panel.
    if (!mainPanel_) return {};
    return {mainPanel_, subPanel_};
}
