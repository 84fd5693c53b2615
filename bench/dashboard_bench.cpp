// What a recording costs with the recording screen in front and one browser connected: the
// bundled 1 h 31 min run replayed into the screen's own recorder on manual time, the timer's
// panels redrawing as the statistics change, and every change published as the running program
// publishes it (the screen state built, the patch from the previous state computed and the event
// one open page receives written). The counter gives processor seconds per recorded hour, beside
// the headless figure of record_bench; `bytes_per_recorded_second` is what the page receives.
#include <benchmark/benchmark.h>

#include "dashboard/main_dashboard_vc.h"
#include "data/profile_dao.h"
#include "data/sm_defaults.h"
#include "platform/location_source_option.h"
#include "platform/test_environment.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/state_feed.h"
#include "recording/activity_recorder.h"
#include "recording/gps_location_manager.h"

namespace {

namespace ui = platform::ui;

void RecordBundledTrackOnTheScreen(benchmark::State& state) {
    double recordedSeconds = 0;
    std::size_t eventBytes = 0;
    for (auto _ : state) {
        platform::TestEnvironment environment;
        std::string error;
        auto replay = platform::makeLocationSource(platform::defaultLocationSourceOption(), &error);
        auto* track = dynamic_cast<platform::TrackReplaySource*>(replay.get());
        if (!track) {
            state.SkipWithError(error.c_str());
            return;
        }
        environment.environment().locationService = replay;
        auto profile = SMProfileDAO().createProfileWithError();
        SMDefaults::loadProfileWithDefaults(profile);
        auto type = SMActivityDAO().getActivityTypesListWithProfile(profile).front();
        auto manager = SMGPSLocationManager::shared();

        auto& application = ui::Application::shared();
        auto navigation =
            std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
        application.setRootNavigationController(navigation);
        ui::StateFeed feed;
        std::uint64_t browserHolds = 0;
        application.setDisplayListener([&] {
            feed.publish(application.state());
            eventBytes += feed.eventsSince(browserHolds).size();
        });
        auto screen = std::make_shared<SMMainDashboardVC>(SMActivityConfiguration(type, nullptr));
        navigation->pushViewController(screen, false);
        auto recorder = screen->activityRecorder();
        while (track->remainingFixCount() > 0) {
            if (recorder->state() == SMActivityRecorder::kActivityStateEmpty)
                recorder->startStopButtonPressed();
            environment.loop().fastForwardBy(SMActivityRecorder::kStatisticsTickInterval);
        }
        recordedSeconds = static_cast<double>(recorder->currentActivity()->duration());
        recorder->saveActivityPressed();
        application.setDisplayListener(nullptr);
        navigation->popToRootViewControllerAnimated(false);
        screen.reset();
        recorder.reset();
    }
    state.counters["seconds_per_recorded_hour"] =
        benchmark::Counter(recordedSeconds / 3600.0, benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
    state.counters["bytes_per_recorded_second"] =
        benchmark::Counter(static_cast<double>(eventBytes) /
                           static_cast<double>(state.iterations()) / recordedSeconds);
}
BENCHMARK(RecordBundledTrackOnTheScreen)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
