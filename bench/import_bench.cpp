// How fast a track file becomes a stored activity: a GPX track of 5,000 points taken once a
// second, 4 m apart, read, checked, taken in, summarised with its splits and saved, into a store
// in a temporary directory. The counter "points_per_second" gives the rate; the target is the
// 5,000 points in under half a second. Each iteration imports into a store without the track,
// so that none is skipped as imported before.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "data/activity_dao.h"
#include "data/profile_dao.h"
#include "data/sm_defaults.h"
#include "formats/track_import.h"
#include "platform/test_environment.h"

namespace {

constexpr int kPoints = 5000;
// 4 m north each second: past the 3 m distance filter, so every point is kept.
constexpr double kDegreesPerStep = 4.0 / 111'195.0;

std::string fiveThousandPointTrack() {
    std::string text =
        "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\">"
        "<trk><name>bench</name><type>running</type><trkseg>\n";
    char point[200];
    for (int i = 0; i < kPoints; ++i) {
        std::snprintf(point, sizeof point,
                      "<trkpt lat=\"%.9f\" lon=\"8.5\"><ele>%d</ele>"
                      "<time>2024-05-01T%02d:%02d:%02dZ</time></trkpt>\n",
                      47.0 + i * kDegreesPerStep, 400 + i % 7, 6 + i / 3600, i / 60 % 60, i % 60);
        text += point;
    }
    return text + "</trkseg></trk></gpx>\n";
}

void ImportFiveThousandPointTrack(benchmark::State& state) {
    const std::string track = fiveThousandPointTrack();
    platform::TestEnvironment environment;
    auto profile = SMProfileDAO().createProfileWithError();
    SMDefaults::loadProfileWithDefaults(profile);
    SMProfileDAO().saveUpdates();
    std::size_t samples = 0;
    for (auto _ : state) {
        const auto result = formats::importTrackText(track, nullptr);
        if (result.problem) {
            state.SkipWithError(result.problem->message.c_str());
            return;
        }
        state.PauseTiming();
        SMActivityDAO dao;
        samples = dao.getOrderGPSDataForActivity(result.tracks.front().activity, true).size();
        dao.deleteActivity(result.tracks.front().activity);
        state.ResumeTiming();
    }
    state.counters["points_per_second"] =
        benchmark::Counter(kPoints, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["samples_stored"] = static_cast<double>(samples);
}
BENCHMARK(ImportFiveThousandPointTrack)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
