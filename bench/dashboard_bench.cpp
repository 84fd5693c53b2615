// What a recording costs with the recording screen in front and one browser connected: the
// bundled 1 h 31 min run replayed into the screen's own recorder on manual time, the timer's
// panels redrawing as the statistics change, and every change published as the running program
// publishes it (the screen state built, the patch from the previous state computed and the event
// one open page receives written). The counter gives processor seconds per recorded hour, beside
// the headless figure of record_bench; `bytes_per_recorded_second` is what the page receives.
#include <benchmark/benchmark.h>

#include "bundled_track_run.h"
#include "dashboard/main_dashboard_vc.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/state_feed.h"
#include "recording/activity_recorder.h"

namespace {

namespace ui = platform::ui;

void RecordBundledTrackOnTheScreen(benchmark::State& state) {
    double recordedSeconds = 0;
    std::size_t eventBytes = 0;
    for (auto _ : state) {
        BundledTrackRun run;
        if (!run.track) {
            state.SkipWithError(run.error.c_str());
            return;
        }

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
        auto screen =
            std::make_shared<SMMainDashboardVC>(SMActivityConfiguration(run.type, nullptr));
        navigation->pushViewController(screen, false);
        auto recorder = screen->activityRecorder();
        while (run.track->remainingFixCount() > 0) {
            if (recorder->state() == SMActivityRecorder::kActivityStateEmpty)
                recorder->startStopButtonPressed();
            run.environment.loop().fastForwardBy(SMActivityRecorder::kStatisticsTickInterval);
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
