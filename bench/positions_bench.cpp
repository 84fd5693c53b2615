// How long the position intake's own work takes per fix: the geodesic distance the manager and
// the distance filter measure, reading NMEA sentences, and reading a whole recorded GPX track.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gpx_replay_source.h"
#include "platform/location.h"
#include "platform/nmea_parser.h"
#include "platform/paths.h"

namespace {

// Resolved from the resources directory. If the file cannot be loaded, GpxTrackLoad reports zero
// items.
const std::filesystem::path kTrack =
    platform::resourcesDirectory() / "tracks" / "garmin-activity.gpx";

void GeodesicDistance(benchmark::State& state) {
    // Two fixes about 2.9 m apart: 0.000015° of latitude and 0.000035° of longitude at 52.85° N.
    const platform::Location a{52.850157, 5.313620, 0, 5, -1, {}};
    const platform::Location b{52.850142, 5.313585, 0, 5, -1, {}};
    for (auto _ : state) benchmark::DoNotOptimize(a.distanceFromLocation(b));
}
BENCHMARK(GeodesicDistance);

void NmeaSentences(benchmark::State& state) {
    const std::vector<std::string> burst = {
        "$GPGGA,094736,5251.0094,N,00518.8172,E,1,12,0.60,-4,M,46.8,M,,*4B",
        "$GPGSA,A,3,07,08,10,16,20,21,26,27,29,76,75,70,1.10,0.60,0.90*0B",
        "$GPRMC,094737,A,5251.0093,N,00518.8170,E,5.6,230.5,200818,1.4,E,A*1F",
    };
    // One parser serves every iteration, so each burst is read on top of the state the previous
    // bursts left.
    platform::NmeaParser parser;
    for (auto _ : state) {
        for (const auto& sentence : burst) benchmark::DoNotOptimize(parser.addSentence(sentence));
    }
    // Items are sentences, three per iteration.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(burst.size()));
}
BENCHMARK(NmeaSentences);

void GpxTrackLoad(benchmark::State& state) {
    std::size_t points = 0;
    for (auto _ : state) {
        auto track = platform::loadGpxTrack(kTrack, nullptr);
        points = track ? track->size() : 0;
        benchmark::DoNotOptimize(track);
    }
    // Uses the point count of the last load, one item per track point.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points));
}
BENCHMARK(GpxTrackLoad)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
