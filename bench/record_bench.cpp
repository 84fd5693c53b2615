// How much processor time a whole recording takes on manual time: the bundled 1 h 31 min run
// replayed into a recorder with its ten statistics ticks a second, samples, summary upkeep and
// splits, as `quenta record --speed max` does. The counter gives seconds per recorded hour.
#include <benchmark/benchmark.h>

#include <memory>

#include "bundled_track_run.h"
#include "recording/activity_recorder.h"

namespace {

void RecordBundledTrack(benchmark::State& state) {
    double recordedSeconds = 0;
    for (auto _ : state) {
        // A new store and profile are made before a recording, not by it; they are not timed.
        state.PauseTiming();
        auto run = std::make_unique<BundledTrackRun>();
        if (!run->track) {
            state.SkipWithError(run->error.c_str());
            return;
        }
        state.ResumeTiming();
        auto recorder =
            SMActivityRecorder::initWithActivityConfig(SMActivityConfiguration(run->type, nullptr));
        while (run->track->remainingFixCount() > 0) {
            if (recorder->state() == SMActivityRecorder::kActivityStateEmpty)
                recorder->startStopButtonPressed();
            run->environment.loop().fastForwardBy(SMActivityRecorder::kStatisticsTickInterval);
        }
        recordedSeconds = recorder->currentActivity()->duration();
        recorder->saveActivityPressed();
        recorder->killTimers();
        state.PauseTiming();
        recorder.reset();
        run.reset();
        state.ResumeTiming();
    }
    state.counters["seconds_per_recorded_hour"] =
        benchmark::Counter(recordedSeconds / 3600.0, benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(RecordBundledTrack)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
