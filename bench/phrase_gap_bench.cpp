// How long the silence between two clips of a phrase is: a summary is played through OpenAL
// Soft's wave back end in real time and the output read back. Reported: the longest and the mean
// gap of each run, in milliseconds (target: at most 20 ms).
#include <benchmark/benchmark.h>

#include <numeric>

#include "voice/sound_player.h"
#include "wave_capture.h"

namespace {

void BM_GapBetweenClips(benchmark::State& state) {
    const std::vector<voice_test::WaveClip> clips = {
        {"distance", 0.1, 3000}, {"5", 0.06, 6000},           {"point", 0.07, 9000},
        {"2", 0.05, 12000},      {"kilometers", 0.09, 15000}, {"space", 0.05, 18000},
    };
    double longest = 0.0;
    double meanSum = 0.0;
    for (auto _ : state) {
        const auto playback = voice_test::playThroughWaveBackEnd(clips, [](SMSoundPlayer& player) {
            player.sayStat(voice::kDistance, 5.2, voice::kKilometers, 1);
        });
        if (!playback.finished || playback.gaps.empty()) {
            state.SkipWithError("the phrase did not play to its end");
            return;
        }
        longest = std::max(longest, playback.longestGapMs());
        const double total = std::accumulate(playback.gaps.begin(), playback.gaps.end(), 0.0);
        meanSum += 1000.0 * total / static_cast<double>(playback.gaps.size()) / playback.sampleRate;
    }
    state.counters["longest_gap_ms"] = longest;
    state.counters["mean_gap_ms"] = meanSum / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GapBetweenClips)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
