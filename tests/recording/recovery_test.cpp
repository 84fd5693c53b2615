/*
 * Tests what happens to activities left recording when the program went away. cleanUpRecordings
 * offers the newest unfinished activity through the incomplete-activity-found notification and
 * completes the older ones. An activity offered to a new recorder comes back paused with its last
 * segment closed, resumes into a new segment and keeps the splits already cut. An activity with no
 * segments is recorded as new instead.
 */
#include <gtest/gtest.h>

#include "recorder_test_support.h"
#include "stats/stats_notifications.h"

namespace {

using recording_test::RecorderTest;
using State = SMActivityRecorder;

class RecoveryTest : public RecorderTest {
  protected:
    RecoveryTest() {
        setPreference(SMDefaults::kDistanceUnit, "1");
        // The base fixture built its recorder before the distance unit was set, so it is built
        // again to read the preference.
        recorder = makeRecorder();
        // Kept apart from `posted`, which holds names only, to capture the activity carried by
        // each notification.
        foundObserver = environment.environment().notifications->addObserver(
            kIncompleteActivityFoundNotification, [this](const platform::Notification& n) {
                found.push_back(std::any_cast<std::shared_ptr<SMActivity>>(n.object));
            });
    }

    // A recording of 1.1 km in two segments that the program never finished.
    std::shared_ptr<SMActivity> unfinishedRecording() {
        // The 20 m of becomeReady come before the start. After it come 600 m, a 5 s pause that
        // splits the recording into two segments, then 510 m more.
        startRecording();
        auto activity = recorder->currentActivity();
        advance(0.95);
        move(600);
        advance(1);
        recorder->pauseResumeButtonPressed();
        advance(5);
        recorder->pauseResumeButtonPressed();
        move(500);
        advance(1);
        move(10);
        advance(1);
        // The old recorder is dropped without saving, so the activity keeps its recording state.
        // Stopping the manager ends storage for it.
        recorder = makeRecorder();  // the program went away; a new one starts
        manager->stopGPSRecording();
        return activity;
    }

    // What the launch screen does with the activity it was offered.
    void offer(const std::shared_ptr<SMActivity>& activity) {
        recorder = makeRecorder();
        recorder->setCurrentActivity(activity);
        environment.environment().notifications->post(kIncompleteActivityStartedNotification);
        // The stats update follows the started notice, in the order the launch screen sends them.
        environment.environment().notifications->post(kActivityStatsUpdateNotification);
    }

    platform::ObserverToken foundObserver;
    std::vector<std::shared_ptr<SMActivity>> found;
};

// Three activities are left in the recording state: two real recordings and a manual one.
TEST_F(RecoveryTest, TheFirstOfTwoUnfinishedActivitiesIsOfferedAndTheOtherFinished) {
    auto older = unfinishedRecording();
    auto newer = unfinishedRecording();
    auto manual =
        dao.createManualActivityWithLabel("by hand", running, 600, environment.clock().now(), 2);
    manual->setState(State::kActivityStateRecording);  // an unfinished manual one comes first
    ASSERT_TRUE(dao.saveUpdates(nullptr));

    // Only the newest is offered and the older one is completed. The manual one comes before the
    // offered activity in the list and keeps its state.
    SMActivityRecorder::cleanUpRecordings();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], newer) << "the newest created comes first in the list";
    EXPECT_EQ(older->state(), State::kActivityStateComplete);
    EXPECT_EQ(newer->state(), State::kActivityStateRecording);
    EXPECT_EQ(manual->state(), State::kActivityStateRecording) << "met before the found one";

    found.clear();
    // A second pass offers the same activity again, because offering it changed nothing.
    SMActivityRecorder::cleanUpRecordings();
    EXPECT_EQ(found, std::vector<std::shared_ptr<SMActivity>>{newer}) << "still unfinished";
}

TEST_F(RecoveryTest, TheOfferedActivityIsPausedAndResumesWhereItStoppedWithoutCuttingSplitsTwice) {
    const auto activity = unfinishedRecording();
    ASSERT_EQ(dao.getOrderedSMSplitsWithActivity(activity, true).size(), 1u) << "1 km";
    const double distanceBefore = activity->kmDistance();
    const auto samplesBefore = samples(activity);

    offer(activity);
    EXPECT_TRUE(recorder->isIncompleteActivityStarted());
    EXPECT_EQ(recorder->state(), State::kActivityStateWaitingOnGps);
    EXPECT_EQ(activity->state(), State::kActivityStatePaused);
    auto segments = activity->timedSegments();
    ASSERT_EQ(segments.size(), 2u);
    const auto last = recorder->currentTimedSegment();
    EXPECT_EQ(last->state(), State::kActivityStateComplete);
    // The closed segment ends at the time of the last stored sample, not at the moment of
    // recovery.
    EXPECT_EQ(last->endTime(), samplesBefore.back()->createdTime());
    EXPECT_NEAR(recorder->realTimeActivityStats()->usersCurrentMetrics().statDistance(),
                distanceBefore, 1e-4);
    EXPECT_EQ(recorder->activitySplits().kmsplits(), 1);

    move();
    // The first good fix after recovery leaves it paused and ready to resume, with no statistics
    // timer yet.
    EXPECT_EQ(recorder->state(), State::kActivityStatePaused) << "a good fix: ready to resume";
    EXPECT_FALSE(recorder->hasStatisticsTimer());
    recorder->pauseResumeButtonPressed();
    EXPECT_EQ(recorder->state(), State::kActivityStateRecording);
    EXPECT_TRUE(recorder->hasStatisticsTimer()) << "the statistics move between fixes too";
    EXPECT_EQ(activity->timedSegments().size(), 3u);
    advance(1);
    move(100);
    advance(2);
    // The restored split count keeps the first kilometre from being cut a second time as the
    // distance grows.
    EXPECT_EQ(dao.getOrderedSMSplitsWithActivity(activity, true).size(), 1u)
        << "the first kilometre is not cut again";
    EXPECT_GT(activity->kmDistance(), distanceBefore);
    recorder->saveActivityPressed();
    EXPECT_FALSE(recorder->isIncompleteActivityStarted());
    EXPECT_EQ(activity->state(), State::kActivityStateComplete);
}

// Saved as recording but with no timed segment, so there is nothing to resume.
TEST_F(RecoveryTest, AnActivityWithoutSegmentsIsRecordedAsNew) {
    auto bare = dao.addActivityWithStartTime(environment.clock().now(), running);
    bare->setState(State::kActivityStateRecording);
    ASSERT_TRUE(dao.saveUpdates(nullptr));
    offer(bare);
    EXPECT_FALSE(recorder->isIncompleteActivityStarted());
    EXPECT_EQ(bare->state(), State::kActivityStatePaused);
    becomeReady();
    EXPECT_EQ(recorder->state(), State::kActivityStateEmpty);
}

}  // namespace
