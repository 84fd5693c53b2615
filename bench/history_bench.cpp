// Speed of the history screens on a large store: 1,000 activities of four types over the last
// 200 days holding 2,000,000 samples in all (one of them 20,000), with kilometre and mile splits.
// Measured: building the weekly and the monthly report, the personal bests of one type, opening
// the history list, and opening the 20,000-sample activity's speed graph and its route map from a
// fresh context.
// Making the store takes a while, so it is made once and kept beside this program
// (history_bench_store.sqlite); delete that file to make it again.

#include <benchmark/benchmark.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <filesystem>
#include <memory>

#include "data/activity_dao.h"
#include "data/core_data_context.h"
#include "data/profile_dao.h"
#include "history/history_vc.h"
#include "history/personal_bests.h"
#include "history/report_logic_v2.h"
#include "history/speed_elevation_graphs_vc.h"
#include "maps/map_kit_vc.h"
#include "platform/test_environment.h"
#include "platform/ui/application.h"

namespace {

constexpr int kActivities = 1'000;
constexpr int kSamples = 2'000'000;
constexpr int kLongActivitySamples = 20'000;
// Activity index % 4 picks the type, so each label gets 250 activities. BM_PersonalBestsOfOneType
// finds its type by the "Running" label.
constexpr const char* kTypes[] = {"Running", "Cycling", "Walking", "Rowing"};

// Resolves the running executable through /proc/self/exe, so the cache sits beside the binary
// whatever the working directory is. read_symlink throws where /proc is absent.
std::filesystem::path cachedStore() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() /
           "history_bench_store.sqlite";
}

// Writes through the shared context of the current test environment. The caller backs the store
// file up afterwards, so everything must be saved before this returns.
void makeStore(const platform::Date now) {
    SMProfileDAO profiles;
    profiles.createProfileWithError();
    profiles.saveUpdates();
    SMActivityDAO dao;
    auto profile = dao.getCurrentProfile();
    std::vector<std::shared_ptr<SMActivityType>> types;
    for (const char* label : kTypes) {
        auto type = dao.createActivityTypeWithProfile(profile);
        type->setLabel(std::string(label));
        types.push_back(type);
    }
    dao.saveUpdates();
    // Kept because resetting the context every 50 activities drops the type objects, which are
    // then fetched again by these uuids.
    std::vector<std::string> typeUuids;
    for (const auto& type : types) typeUuids.push_back(type->uuid());
    auto context = SMCoreDataContext::getSharedDataContext();
    // With these counts every other activity gets (2,000,000 − 20,000) / 999 = 1,981 samples after
    // integer division. The store therefore holds 20,000 + 999 × 1,981 = 1,999,019 samples, just
    // under the round figure.
    const int perActivity = (kSamples - kLongActivitySamples) / (kActivities - 1);
    for (int index = 0; index < kActivities; ++index) {
        const int samples = index == 0 ? kLongActivitySamples : perActivity;
        // Start times spread over 200 days and up to 6 hours earlier: activity 203 starts 3 days
        // and 0 hours before now.
        const auto start =
            now.dateByAddingTimeInterval(-86400.0 * (index % 200) - 3600.0 * (index % 7));
        auto activity = dao.newActivityWithStartTime(start, types[index % 4]);
        activity->setLabel("Activity " + std::to_string(index));
        activity->setState(SMActivity::kStateComplete);
        // Between 2.5 and 2.9 m per sample at one sample a second. Activity 0 thus covers 20,000 ×
        // 2.5 = 50 km in 20,000 s.
        const double metresPerSample = 2.5 + (index % 5) * 0.1;
        activity->setKmDistance(samples * metresPerSample / 1000);
        activity->setDuration(samples);
        activity->setBurned(samples * 0.07);
        auto segment = dao.newTimedSegmentWithStartTime(start, activity);
        double travelled = 0;
        int kilometres = 0;
        int miles = 0;
        double lastKilometre = 0;
        double lastMile = 0;
        for (int i = 0; i < samples; ++i) {
            const platform::Location fix{
                47.0 + i * 2e-5, 8.0, 400, 5, 10, start.dateByAddingTimeInterval(i)};
            auto sample = dao.newGPSDataForActivity(activity, segment, fix, metresPerSample);
            travelled += metresPerSample;
            // At 2.5 m a sample the first kilometre split falls at i = 399, where travelled
            // reaches exactly 1,000 m, with duration 399. Kilometre splits carry unit 1 and mile
            // splits unit 0. With at most 2.9 m per sample, one step never crosses two boundaries.
            if (travelled >= (kilometres + 1) * 1000.0) {
                auto split = dao.createSMSplitWithActivity(activity, sample);
                split->setDistance(++kilometres);
                split->setDistanceUnit(1);
                split->setDuration(static_cast<std::int64_t>(i - lastKilometre));
                lastKilometre = i;
            }
            // At 2.5 m a sample the first mile split falls at i = 643, where 644 × 2.5 = 1,610 m
            // passes 1,609.344 m.
            if (travelled >= (miles + 1) * 1609.344) {
                auto split = dao.createSMSplitWithActivity(activity, sample);
                split->setDistance(++miles);
                split->setDistanceUnit(0);
                split->setDuration(static_cast<std::int64_t>(i - lastMile));
                lastMile = i;
            }
        }
        // Saved and forgotten in parts, so the context never holds millions of records.
        if (index % 50 == 49) {
            context->save();
            context->reset();
            for (std::size_t i = 0; i < types.size(); ++i) {
                types[i] = std::dynamic_pointer_cast<SMActivityType>(
                    dao.findObjectByUuid(typeUuids[i], "SMActivityType"));
            }
        }
    }
    context->save();
}

// The store of the benchmarks in a test environment whose clock stands at the store's "now".
class Store {
  public:
    // When the cached file is present it is copied in. Otherwise the store is built, and SQLite's
    // online backup copies the finished file to the cache, so later runs skip the slow build.
    Store() {
        const auto cache = cachedStore();
        const auto file = environment.dataDirectory() / SMCoreDataContext::kStoreFileName;
        if (std::filesystem::exists(cache)) {
            std::filesystem::copy_file(cache, file);
        } else {
            makeStore(environment.clock().now());
            SQLite::Database(file.string(), SQLite::OPEN_READONLY)
                .backup(cache.c_str(), SQLite::Database::Save);
        }
        // Resetting before and after the label lookups means the uuids come from the file and no
        // loaded objects carry over into the benchmarks.
        SMCoreDataContext::getSharedDataContext()->reset();
        SMActivityDAO dao;
        for (const auto& activity : dao.getActivitiesListWithError(nullptr, false)) {
            if (activity->label() == "Activity 0") longActivityUuid = activity->uuid();
        }
        for (const auto& type : dao.getActivityTypesListWithProfile(dao.getCurrentProfile()))
            if (type->label() == "Running") runningUuid = type->uuid();
        SMCoreDataContext::getSharedDataContext()->reset();
        // The map screen reaches the application object; made now, it outlives this store, whose
        // environment resets it at exit.
        platform::ui::Application::shared();
    }

    platform::TestEnvironment environment;
    std::string longActivityUuid;
    std::string runningUuid;
};

// Built on the first call, which every benchmark makes before its timed loop, so making or copying
// the store never lands in a measurement. All benchmarks share this one store.
Store& store() {
    static Store shared;
    return shared;
}

// Each measured run starts from the file, as a screen opened afresh would.
void freshContext(benchmark::State& state) {
    // The reset is not timed, so each iteration measures reading from the file rather than from
    // objects a previous iteration loaded.
    state.PauseTiming();
    SMCoreDataContext::getSharedDataContext()->reset();
    state.ResumeTiming();
}

void BM_WeeklyReport(benchmark::State& state) {
    store();
    for (auto _ : state) {
        freshContext(state);
        benchmark::DoNotOptimize(SMReportLogicV2().buildWeeklyReport());
    }
}
BENCHMARK(BM_WeeklyReport)->Unit(benchmark::kMillisecond);

void BM_MonthlyReport(benchmark::State& state) {
    store();
    for (auto _ : state) {
        freshContext(state);
        benchmark::DoNotOptimize(SMReportLogicV2().buildMonthlyReport());
    }
}
BENCHMARK(BM_MonthlyReport)->Unit(benchmark::kMillisecond);

// The type is looked up again inside the timed loop because the reset drops any object fetched
// earlier. That lookup is part of the figure.
void BM_PersonalBestsOfOneType(benchmark::State& state) {
    const auto uuid = store().runningUuid;
    for (auto _ : state) {
        freshContext(state);
        auto type = std::dynamic_pointer_cast<SMActivityType>(
            SMActivityDAO().findObjectByUuid(uuid, "SMActivityType"));
        const auto bests =
            SMPersonalBests().getTopDistanceTimesForCurrentProfileAndActivityType(type);
        if (bests.empty()) state.SkipWithError("no bests");
        benchmark::DoNotOptimize(bests);
    }
}
BENCHMARK(BM_PersonalBestsOfOneType)->Unit(benchmark::kMillisecond);

void BM_OpenHistoryList(benchmark::State& state) {
    store();
    for (auto _ : state) {
        freshContext(state);
        auto list = std::make_shared<SMHistoryVC>();
        list->loadViewIfNeeded();
        list->viewWillAppear();
        // Every one of the 1,000 activities must appear as a row of section 0.
        if (list->numberOfRowsInSection(0) != kActivities) state.SkipWithError("rows missing");
    }
}
BENCHMARK(BM_OpenHistoryList)->Unit(benchmark::kMillisecond);

void BM_OpenGraphOf20000Samples(benchmark::State& state) {
    auto& shared = store();
    for (auto _ : state) {
        freshContext(state);
        auto graph = std::make_shared<SMSpeedElevationGraphsVC>(
            SMActivityDAO().findActivityByUuid(shared.longActivityUuid));
        graph->loadViewIfNeeded();
        graph->viewDidAppear();
        // Advancing the environment's loop by kLoadDelay lets the work scheduled on it run inside
        // the timed iteration. Afterwards the chart must hold one label per sample, 20,000 in all.
        shared.environment.loop().fastForwardBy(SMSpeedElevationGraphsVC::kLoadDelay);
        if (graph->chartView()->chart().labels.size() != kLongActivitySamples)
            state.SkipWithError("graph incomplete");
    }
}
BENCHMARK(BM_OpenGraphOf20000Samples)->Unit(benchmark::kMillisecond);

void BM_OpenRouteMapOf20000Samples(benchmark::State& state) {
    auto& shared = store();
    for (auto _ : state) {
        freshContext(state);
        auto map = SMMapKitVC::initVCWithActivity(
            SMActivityDAO().findActivityByUuid(shared.longActivityUuid));
        map->loadViewIfNeeded();
        const auto& lines = map->routeContent().lines;
        // The whole route must come back as a single line of 20,000 points.
        if (lines.size() != 1 || lines.front().size() != kLongActivitySamples)
            state.SkipWithError("route incomplete");
    }
}
BENCHMARK(BM_OpenRouteMapOf20000Samples)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
