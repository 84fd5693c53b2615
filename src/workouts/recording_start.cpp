/*
 * The workout is set on the configuration before the dashboard is built from it. Without a
 * navigation controller the configuration still changes but nothing opens.
 */
#include "workouts/recording_start.h"

#include "dashboard/main_dashboard_vc.h"
#include "platform/ui/navigation_controller.h"

void openRecordingScreen(platform::ui::ViewController& from, SMActivityConfiguration& config,
                         std::shared_ptr<SMWorkout> workout) {
    config.setWorkoutInContext(std::move(workout));
    if (auto* navigation = from.navigationController())
        navigation->pushViewController(std::make_shared<SMMainDashboardVC>(config));
}
