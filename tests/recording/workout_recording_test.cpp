#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "data/work_out_dao.h"
#include "recorder_test_support.h"
#include "stats/custom_goal_real_time_stats.h"
#include "stats/race_against_real_time_stats.h"
#include "stats/workout_calculator.h"
#include "voice/sound_player.h"

namespace {

using recording_test::RecorderTest;
using State = SMActivityRecorder;
using Clips = std::vector<std::string>;

constexpr std::int64_t kDistanceGoal = SMCustomGoal::kDistanceGoal;
constexpr std::int64_t kKilometres = SMPaceInterval::kKilometreInterval;
constexpr std::int64_t kSeconds = SMPaceInterval::kTimedInterval;
constexpr std::int64_t kSlow = SMPaceInterval::kSlowPace;
constexpr std::int64_t kFast = SMPaceInterval::kFastPace;

// Whole recordings with a workout: fixes from the scripted source, the recorder's own 0.1 s
// tick, its spoken feedback on the silent output, in kilometres.
class WorkoutRecordingTest : public RecorderTest {
  protected:
    WorkoutRecordingTest() {
        environment.audioOutput().open();
        setPreference(SMDefaults::kDistanceUnit, "1");
    }

    // A recorder for `workout` that speaks at the `audioFeedback` setting the `elements`.
    void recordWith(const std::shared_ptr<SMWorkout>& workout, int audioFeedback,
                    const std::string& elements) {
        setPreference(SMDefaults::kAudioFeedback, std::to_string(audioFeedback));
        setPreference(SMDefaults::kAudioFeedbackElements, elements);
        recorder =
            SMActivityRecorder::initWithActivityConfig(SMActivityConfiguration(running, workout));
        startRecording();
        activity = recorder->currentActivity();
        ASSERT_TRUE(activity);
        EXPECT_EQ(activity->workout(), workout);
    }

    // One fix `metres` further every `seconds` (whole ticks) until the recording stops or
    // `fixes` have come; returns the seconds recorded.
    double run(int fixes, double metres, double seconds) {
        const long ticksPerFix = std::lround(seconds / State::kStatisticsTickInterval);
        long ticks = 0;
        const auto recording = [this] {
            return recorder->state() == State::kActivityStateRecording;
        };
        for (int i = 0; i < fixes && recording(); ++i) {
            for (long tick = 0; tick < ticksPerFix && recording(); ++tick, ++ticks)
                advance(State::kStatisticsTickInterval);
            if (recording()) move(metres);
        }
        return static_cast<double>(ticks) * State::kStatisticsTickInterval;
    }

    // Lets what is queued be spoken to the end.
    void hearEverything() {
        for (int second = 0; second < 120 && SMSoundPlayer::getSharedSoundPlayer()->playing();
             ++second)
            advance(1);
    }

    // The stored activity is complete and the details screen was asked for once.
    void expectSavedByTheWorkout() {
        EXPECT_EQ(recorder->state(), State::kActivityStateWaitingOnGps);
        EXPECT_EQ(activity->state(), State::kActivityStateComplete);
        EXPECT_EQ(std::count(posted.begin(), posted.end(), kGoToActivityDetailScreenNotification),
                  1);
        EXPECT_FALSE(activity->hasChanges()) << "saved";
        EXPECT_FALSE(manager->recording());
        const auto stored = samples(activity).size();
        move();
        advance(1);
        EXPECT_EQ(samples(activity).size(), stored) << "no sample after the end";
    }

    std::shared_ptr<SMWorkout> newWorkout(std::int64_t type) {
        return workoutDAO.createNewWorkoutWithType(type);
    }

    SMWorkOutDAO workoutDAO;
    std::shared_ptr<SMActivity> activity;
};

TEST_F(WorkoutRecordingTest, AFiveKilometreGoalEndsTheRecordingAt4995Metres) {
    auto workout = newWorkout(stats::kCustomGoalWorkout);
    auto goal = workoutDAO.createCustomGoalObjectWithWorkout(workout);
    goal->setType(kDistanceGoal);
    goal->setValue(5);
    recordWith(workout, 1, "5");

    // 20 m every 2 s: 4.98 km after 498 s, still short of the goal.
    run(249, 20, 2);
    advance(2);
    ASSERT_EQ(recorder->state(), State::kActivityStateRecording);
    EXPECT_NEAR(activity->kmDistance(), 4.98, 0.002);
    const auto goalStats = recorder->realTimeActivityStats()->customGoalRealTimeStats();
    ASSERT_TRUE(goalStats);
    EXPECT_LT(goalStats->percentageComplete(), 100);

    // 15 m more: within 10 m of the goal; the next tick ends the recording.
    move(15);
    advance(State::kStatisticsTickInterval);
    EXPECT_EQ(activity->state(), State::kActivityStateComplete);
    EXPECT_FLOAT_EQ(goalStats->percentageComplete(), 100);
    EXPECT_NEAR(activity->kmDistance(), 4.995, 0.002);
    EXPECT_NEAR(activity->duration(), 500, 1);
    expectSavedByTheWorkout();
    hearEverything();
    EXPECT_EQ(spokenClips(), (Clips{"activity_started", "activity_completed", "distance", "5",
                                    "kilometers", "space"}))
        << "4.995 km read to two decimals";
}

TEST_F(WorkoutRecordingTest, AnIntervalTrainingIsSpokenInOrderAndEndsAfterTheCoolDown) {
    // Warm-up 1 min; 60 s fast and 0.25 km slow, run twice; cool-down 1 min. The user covers
    // 1/128 km a second, a fix a second, so each 0.25 km takes 32 s.
    auto workout = newWorkout(stats::kIntervalTrainingWorkout);
    auto training = workoutDAO.createIntervalObjectWithWorkout(workout, false);
    workoutDAO.createPaceIntervalObjectWithIntervalTraining(training, kSeconds, 60, kFast, 0);
    workoutDAO.createPaceIntervalObjectWithIntervalTraining(training, kKilometres, 0.25, kSlow, 1);
    ASSERT_TRUE(workoutDAO.saveWorkOutObject(workout, training, "training", 1, 1, 1));
    recordWith(workout, 1, "6");

    const double recorded = run(400, 7.8125, 1);
    EXPECT_NEAR(recorded, 304, 0.5) << "60 s of warm-up, 2 × (60 s + 32 s), 60 s of cool-down";
    EXPECT_EQ(activity->state(), State::kActivityStateComplete);
    EXPECT_NEAR(activity->kmDistance(), recorded / 128, 0.02);
    expectSavedByTheWorkout();
    hearEverything();

    const Clips fastMinute = {"fast", "1", "minute", "space"};
    const Clips slowQuarter = {"slow", "distance", "0", "point", "2", "5", "kilometer", "space"};
    Clips expected = {"activity_started", "warmup", "1", "minute", "space", "warmup", "completed"};
    const auto announce = [&expected](const char* when, const Clips& interval) {
        expected.push_back(when);
        expected.insert(expected.end(), interval.begin(), interval.end());
        expected.push_back("space");
    };
    announce("first_interval", fastMinute);
    announce("next_interval", slowQuarter);
    announce("next_interval", fastMinute);
    announce("final_interval", slowQuarter);
    expected.insert(expected.end(), {"cooldown", "1", "minute", "space", "workout_summary",
                                     "completed", "activity_completed", "elapsed_time"});
    const auto spoken = spokenClips();
    ASSERT_GE(spoken.size(), expected.size());
    EXPECT_EQ(Clips(spoken.begin(), spoken.begin() + static_cast<long>(expected.size())), expected);
}

// An earlier run of 1 km in 300 s, a pause of 120 s, and 1 km more in 300 s: a sample every
// 30 s, each 100 m on.
class RaceRecordingTest : public WorkoutRecordingTest {
  protected:
    std::shared_ptr<SMActivity> storedTrack() {
        const auto start = environment.clock().now().dateByAddingTimeInterval(-86400);
        auto track = dao.addActivityWithStartTime(start, running);
        for (const auto& [from, to] : {std::pair{0, 300}, std::pair{420, 720}}) {
            auto segment =
                dao.addTimedSegmentWithStartTime(start.dateByAddingTimeInterval(from), track);
            for (int t = from; t <= to; t += 30) {
                const platform::Location sample{
                    47.0, 8.5 + t * 1e-5, 400, 5, 10, start.dateByAddingTimeInterval(t)};
                dao.addGPSDataToActivity(track, segment, sample, t < to ? 100 : 0);
            }
            segment->setEndTime(start.dateByAddingTimeInterval(to));
            segment->setState(State::kActivityStateComplete);
        }
        track->setDuration(600);
        track->setKmDistance(2);
        track->setState(State::kActivityStateComplete);
        EXPECT_TRUE(dao.saveUpdates(nullptr));
        return track;
    }
};

TEST_F(RaceRecordingTest, ARaceAgainstATrackWithAPauseSpeaksTheLagAndEndsAtItsDistance) {
    auto workout = newWorkout(stats::kRaceAgainstWorkout);
    ASSERT_TRUE(
        workoutDAO.createNewRaceAgainstWithParentWorkout(workout, "race", storedTrack(), 0));
    recordWith(workout, 6, "6");  // a summary every five minutes
    const auto race = recorder->realTimeActivityStats()->raceAgainstRealTimeStats();
    ASSERT_TRUE(race);

    // 6.4 m every 2 s: 0.96 km in five minutes, when the track had covered 1 km, and 2 km at
    // 625 s, when the track (its pause skipped) had been at its end for 25 s.
    run(150, 6.4, 2);
    EXPECT_LT(race->aheadByDistance(), 0);
    const double recorded = 300 + run(400, 6.4, 2);
    EXPECT_NEAR(recorded, 625, 2);
    EXPECT_EQ(race->timesegmentskiptime(), 120) << "the track's pause is skipped";
    EXPECT_FLOAT_EQ(race->competitorPercentageComplete(), 100);
    EXPECT_NEAR(activity->kmDistance(), 2, 0.01);
    expectSavedByTheWorkout();
    hearEverything();

    Clips expected = {"activity_started"};
    for (const Clips& part : {
             Clips{"elapsed_time", "5", "minutes", "space", "behind_by", "distance", "0", "point",
                   "0", "4", "kilometer", "space"},
             Clips{"elapsed_time", "10", "minutes", "space", "behind_by", "distance", "0", "point",
                   "0", "8", "kilometer", "space"},
             // The race's end, then the recording's: level at the track's distance.
             Clips{"workout_summary", "completed", "activity_completed", "elapsed_time", "10",
                   "minutes", "20", "5", "second", "space", "behind_by", "distance", "0",
                   "kilometer", "space"},
         })
        expected.insert(expected.end(), part.begin(), part.end());
    EXPECT_EQ(spokenClips(), expected);
}

// A free recording speaks its start, pause, resume and end through the recorder's own feedback.
TEST_F(WorkoutRecordingTest, AFreeRecordingSpeaksItsStatesThroughTheRecordersFeedback) {
    recordWith(nullptr, 1, "6");
    run(5, 10, 2);
    recorder->pauseResumeButtonPressed();
    advance(5);
    recorder->pauseResumeButtonPressed();
    run(5, 10, 2);
    recorder->startStopButtonPressed();
    recorder->saveActivityPressed();
    hearEverything();
    // 20 s recorded; the last tick's second is not yet in the stored total.
    EXPECT_NEAR(activity->duration(), 19.5, 0.5);
    EXPECT_EQ(spokenClips(),
              (Clips{"activity_started", "activity_paused", "activity_resumed",
                     "activity_completed", "elapsed_time",
                     std::to_string(static_cast<int>(activity->duration())), "second", "space"}));
    EXPECT_EQ(activity->state(), State::kActivityStateComplete);
    EXPECT_EQ(std::count(posted.begin(), posted.end(), kGoToActivityDetailScreenNotification), 0);
}

}  // namespace
