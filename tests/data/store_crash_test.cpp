/*
 * Checks that the store loses no saved sample when its process is killed in the middle of writing.
 * A forked child appends GPS samples through SMActivityDAO and writes each index to a pipe once
 * that save has returned. The parent kills it with SIGKILL after index 300 and opens the same file
 * itself. It then checks SQLite integrity, a single activity, every reported sample in capture
 * order, and that new samples can still be added.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/activity_dao.h"
#include "data/profile_dao.h"
#include "store_test_support.h"

namespace {

using data_test::StoreTest;

class StoreCrashTest : public StoreTest {};

// Runs in the forked child: records samples one by one, reporting each index on `report` only
// after its save has returned. Never returns; the parent kills it.
[[noreturn]] void recordUntilKilled(const std::filesystem::path& directory, int report) {
    // The child builds its own environment on the parent's data directory, so the file it writes
    // is the one the parent opens afterwards.
    auto clock = std::make_shared<platform::ManualClock>();
    auto environment = std::make_shared<platform::Environment>();
    environment->clock = clock;
    environment->runLoop = std::make_shared<platform::ManualRunLoop>(*clock);
    environment->notifications = std::make_shared<platform::NotificationCenter>();
    environment->defaults = std::make_shared<platform::Defaults>(directory / "defaults.json");
    environment->dataDirectory = directory;
    platform::Environment::install(environment);

    SMActivityDAO dao;
    auto activity = dao.addActivityWithStartTime(clock->now(), nullptr);
    auto segment = dao.addTimedSegmentWithStartTime(clock->now(), activity);
    for (int index = 0;; ++index) {
        // Sample i gets latitude 47 + i·1e-5 and capture time 1'700'000'000 + i, so the parent can
        // tell each saved index by its time.
        const platform::Location fix{47 + index * 1e-5, 8, 400, 5, 10, platform::Date(1'700'000'000.0 + index)};
        auto sample = dao.addGPSDataToActivity(activity, segment, fix, 1.0);
        // A sample still marked as inserted after the call counts as a failed save; exit codes 3
        // and 4 show up in the parent's WIFSIGNALED message instead of passing as a kill.
        if (sample->isInserted()) _exit(3);  // the save failed
        if (write(report, &index, sizeof index) != sizeof index) _exit(4);
    }
}

TEST_F(StoreCrashTest, KilledWhileStoringSamplesLosesNoSavedSample) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // recordUntilKilled never returns, so the code after this block runs only in the parent.
    if (child == 0) {
        close(pipeEnds[0]);
        recordUntilKilled(environment.dataDirectory(), pipeEnds[1]);
    }
    // With the parent's write end closed, reads hit end of file once the child dies instead of
    // blocking forever.
    close(pipeEnds[1]);
    int lastReported = -1;
    int index = 0;
    while (lastReported < 300 && read(pipeEnds[0], &index, sizeof index) == sizeof index) lastReported = index;
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    // After the child is reaped, any reports still buffered in the pipe are drained, so
    // lastReported becomes the last index the child confirmed.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with status " << WEXITSTATUS(status);
    while (read(pipeEnds[0], &index, sizeof index) == sizeof index) lastReported = index;
    close(pipeEnds[0]);
    ASSERT_GE(lastReported, 300);

    {
        SQLite::Database raw(storeFile().string(), SQLite::OPEN_READWRITE);
        EXPECT_EQ(raw.execAndGet("PRAGMA integrity_check").getString(), "ok");
    }
    ASSERT_EQ(SMCoreDataContext::storeOpenError(), "");
    auto activities = SMActivityDAO().getActivitiesListWithProfile(nullptr, true);
    ASSERT_EQ(activities.size(), 1u);
    const auto samples = SMActivityDAO().getOrderGPSDataForActivity(activities[0], true);
    // More rows than reports are allowed, because a save may finish just before the kill stops its
    // report.
    ASSERT_GE(samples.size(), static_cast<std::size_t>(lastReported) + 1);
    for (int saved = 0; saved <= lastReported; ++saved) {
        ASSERT_EQ(samples[saved]->timecaptured(), platform::Date(1'700'000'000.0 + saved)) << saved;
    }
    // The store takes new samples after the crash.
    auto segment = activities[0]->timedSegments().at(0);
    auto after = SMActivityDAO().addGPSDataToActivity(activities[0], segment, std::nullopt, 0);
    // A false isInserted here means the save went through.
    EXPECT_FALSE(after->isInserted());
}

}  // namespace
