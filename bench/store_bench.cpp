// Speed of the object store on the paths that matter while recording and reviewing:
// adding one sample and saving it to an activity that already holds 20,000 samples, and
// fetching a 20,000-sample segment in capture order from a fresh context and from one that
// has it loaded. BM_LoadedSamplesMemory reports the resident memory 100,000 loaded samples
// take, as the counter "MiB" (of which "file_MiB" are pages of the store file SQLite maps);
// BM_DiscardActivityOf20000Samples how long discarding a long recording takes;
// BM_OpenStoreOf500000Samples how long opening (and checking) a large store takes.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <fstream>
#include <memory>

#include "data/activity_dao.h"
#include "data/core_data_context.h"
#include "data/uuid.h"
#include "platform/test_environment.h"

namespace {

struct Track {
    std::unique_ptr<platform::TestEnvironment> environment;
    std::shared_ptr<SMActivity> activity;
    std::shared_ptr<SMTimedSegment> segment;
};

platform::Location fixNumber(int index) {
    return platform::Location{47.0 + index * 1e-5,
                              8.0 + index * 1e-5,
                              400,
                              5,
                              10,
                              platform::Date(1'700'000'000.0 + index)};
}

// A fresh store with one activity whose one segment holds `samples` samples, saved, and the
// context emptied again so each benchmark starts from the file.
Track makeTrack(int samples) {
    Track track;
    track.environment = std::make_unique<platform::TestEnvironment>();
    auto context = SMCoreDataContext::getSharedDataContext();
    SMActivityDAO dao;
    track.activity = dao.addActivityWithStartTime(platform::Date(1'700'000'000.0), nullptr);
    track.segment =
        dao.addTimedSegmentWithStartTime(platform::Date(1'700'000'000.0), track.activity);
    for (int index = 0; index < samples; ++index) {
        auto sample = context->insertNewObject<SMGPSData>();
        sample->setUuid(SMUUID::GetUUID());
        sample->setLocation(fixNumber(index));
        sample->setCreatedTime(sample->timecaptured());
        sample->setLastUpdatedTime(sample->timecaptured());
        sample->setDistance(1.1);
        sample->setActivity(track.activity);
        sample->setTimedSegment(track.segment);
    }
    context->save();
    return track;
}

struct Resident {
    double total = 0;  // MiB
    double file = 0;   // MiB of it that are pages of mapped files (the store file among them)
};

Resident residentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0, shared = 0;
    statm >> pages >> resident >> shared;
    const double pageMiB = static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
    return {static_cast<double>(resident) * pageMiB, static_cast<double>(shared) * pageMiB};
}

void BM_AddSampleAndSave(benchmark::State& state) {
    auto track = makeTrack(20'000);
    SMActivityDAO dao;
    int index = 20'000;
    for (auto _ : state) {
        auto sample =
            dao.addGPSDataToActivity(track.activity, track.segment, fixNumber(index++), 2.5);
        benchmark::DoNotOptimize(sample);
    }
}
BENCHMARK(BM_AddSampleAndSave)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_FetchSegmentCold(benchmark::State& state) {
    auto track = makeTrack(20'000);
    std::shared_ptr<data::ObjectContext> context;
    for (auto _ : state) {
        // Letting the previous context go is not part of the fetch.
        state.PauseTiming();
        context.reset();
        state.ResumeTiming();
        context = SMCoreDataContext::createContext();
        auto segment = context->objectWithID(SMTimedSegment::kEntity, track.segment->objectID());
        auto samples = context->fetch<SMGPSData>(
            data::Predicate::where("timedSegment", data::Comparison::Equal, segment),
            {{"timecaptured", true}});
        if (samples.size() != 20'000) state.SkipWithError("wrong number of samples");
        benchmark::DoNotOptimize(samples);
    }
}
BENCHMARK(BM_FetchSegmentCold)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_FetchSegmentWarm(benchmark::State& state) {
    auto track = makeTrack(20'000);
    SMActivityDAO dao;
    auto loaded = dao.getOrderGPSDataForTimedSegment(track.segment, true);
    for (auto _ : state) {
        auto samples = dao.getOrderGPSDataForTimedSegment(track.segment, true);
        if (samples.size() != 20'000) state.SkipWithError("wrong number of samples");
        benchmark::DoNotOptimize(samples);
    }
}
BENCHMARK(BM_FetchSegmentWarm)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_DiscardActivityOf20000Samples(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto track = makeTrack(20'000);
        state.ResumeTiming();
        SMActivityDAO().deleteActivity(track.activity);
        state.PauseTiming();
        track = {};
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DiscardActivityOf20000Samples)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadedSamplesMemory(benchmark::State& state) {
    auto track = makeTrack(100'000);
    for (auto _ : state) {
        const Resident before = residentMiB();
        auto context = SMCoreDataContext::createContext();
        auto samples = context->fetch<SMGPSData>(
            data::Predicate::where("activity", data::Comparison::Equal, track.activity->objectID()),
            {{"timecaptured", true}});
        const Resident after = residentMiB();
        state.counters["MiB"] = after.total - before.total;
        state.counters["file_MiB"] = after.file - before.file;
        state.counters["samples"] = static_cast<double>(samples.size());
    }
}
BENCHMARK(BM_LoadedSamplesMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// Opening runs SQLite's quick check over the whole file: what that costs for a store of years of
// recordings (500,000 samples, about 140 hours at one a second). The counter "MiB" is the file's
// size.
void BM_OpenStoreOf500000Samples(benchmark::State& state) {
    auto track = makeTrack(500'000);
    const auto file =
        *SMCoreDataContext::applicationDocumentsDirectory() / SMCoreDataContext::kStoreFileName;
    for (auto _ : state) {
        auto store = data::ObjectStore::open(file);
        if (!store->isOpen()) state.SkipWithError(store->openError().c_str());
        benchmark::DoNotOptimize(store);
    }
    state.counters["MiB"] =
        static_cast<double>(std::filesystem::file_size(file)) / (1024.0 * 1024.0);
}
BENCHMARK(BM_OpenStoreOf500000Samples)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
