// How much processor time a whole recording takes on manual time: the bundled 1 h 31 min run
// replayed into a recorder with its ten statistics ticks a second, samples, summary upkeep and
// splits, as `quenta record --speed max` does. The counter gives seconds per recorded hour.
#include <benchmark/benchmark.h>

#include "data/profile_dao.h"
#include "data/sm_defaults.h"
#include "platform/location_source_option.h"
#include "platform/test_environment.h"
#include "recording/activity_recorder.h"
#include "recording/gps_location_manager.h"

namespace {

void RecordBundledTrack(benchmark::State& state) {
    double recordedSeconds = 0;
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
        auto recorder =
            SMActivityRecorder::initWithActivityConfig(SMActivityConfiguration(type, nullptr));
        while (track->remainingFixCount() > 0) {
            if (recorder->state() == SMActivityRecorder::kActivityStateEmpty)
                recorder->startStopButtonPressed();
            environment.loop().fastForwardBy(SMActivityRecorder::kStatisticsTickInterval);
        }
        recordedSeconds = recorder->currentActivity()->duration();
        recorder->saveActivityPressed();
        recorder->killTimers();
    }
    state.counters["seconds_per_recorded_hour"] =
        benchmark::Counter(recordedSeconds / 3600.0, benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(RecordBundledTrack)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
