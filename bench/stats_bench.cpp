// One recalculation pass of the live statistics on an activity of N stored samples: three
// closed segments and an open one that gains a sample every ten passes, as a recording at one
// fix a second and ten passes a second does. Run with --benchmark_repetitions for medians.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "data/activity_dao.h"
#include "data/profile_dao.h"
#include "data/uuid.h"
#include "platform/test_environment.h"
#include "stats/real_time_activity_stats.h"

namespace {

constexpr int kSegments = 4;
constexpr double kSecondsBetweenSamples = 1.0;
constexpr double kSecondsBetweenPasses = 0.1;

struct Recording {
    platform::TestEnvironment environment;
    SMActivityDAO dao;
    std::shared_ptr<SMActivity> activity;
    std::shared_ptr<SMTimedSegment> openSegment;
    std::shared_ptr<SMRealTimeContext> context;
    std::unique_ptr<SMRealTimeActivityStats> hub;
    int stored = 0;

    explicit Recording(int samples) {
        auto profile = SMProfileDAO().createProfileWithError();
        profile->setEmail("bench@example.org");
        profile->setWeight(70);
        auto running = dao.createActivityTypeWithProfile(profile);
        running->setLabel("Running");
        dao.saveUpdates(nullptr);

        const auto start = environment.clock().now();
        activity = dao.addActivityWithStartTime(start, running);
        double time = 0;
        for (int index = 0; index < kSegments; ++index) {
            auto segment =
                dao.addTimedSegmentWithStartTime(start.dateByAddingTimeInterval(time), activity);
            for (int sample = 0; sample < samples / kSegments; ++sample) {
                store(segment, start.dateByAddingTimeInterval(time));
                time += kSecondsBetweenSamples;
            }
            dao.saveUpdates(nullptr);
            if (index + 1 < kSegments) {
                segment->setEndTime(start.dateByAddingTimeInterval(time));
                segment->setState(4);
                time += 60;  // a pause
            } else {
                openSegment = segment;
            }
        }
        dao.saveUpdates(nullptr);
        environment.clock().setNow(start.dateByAddingTimeInterval(time));

        context = std::make_shared<SMRealTimeContext>(SMActivityConfiguration(running, nullptr));
        context->loadWithActivity(activity, openSegment, std::nullopt);
        context->updateActivityState(SMActivity::kStateRecording);
        hub = std::make_unique<SMRealTimeActivityStats>(context);
    }

    void store(const std::shared_ptr<SMTimedSegment>& segment, platform::Date time) {
        auto sample = dao.createGPSDataWithUuid(SMUUID::GetUUID());
        ++stored;
        sample->setLocation(
            platform::Location{47.0 + stored * 0.00003, 8.5, 400.0 + stored % 7, 5, 8, time});
        sample->setDistance(3.3);
        sample->setActivity(activity);
        sample->setTimedSegment(segment);
    }

    // What the recorder does between passes: time moves on, and every tenth pass the position
    // intake stores a sample.
    void advance(int pass) {
        environment.clock().advance(kSecondsBetweenPasses);
        if (pass % 10 == 0) {
            store(openSegment, environment.clock().now().dateByAddingTimeInterval(-0.5));
            dao.saveUpdates(nullptr);
        }
    }
};

void BM_RecalculationPass(benchmark::State& state) {
    Recording recording(static_cast<int>(state.range(0)));
    recording.hub->triggerRecalculationOfStats();  // the first pass reads everything once
    int pass = 0;
    for (auto _ : state) {
        recording.advance(++pass);
        const auto begin = std::chrono::steady_clock::now();
        recording.hub->triggerRecalculationOfStats();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    }
    state.counters["samples"] =
        static_cast<double>(recording.hub->usersCurrentMetrics().statSteps());
}

BENCHMARK(BM_RecalculationPass)
    ->Arg(1000)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
