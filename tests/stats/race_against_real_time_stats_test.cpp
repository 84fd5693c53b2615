#include "stats/race_against_real_time_stats.h"

#include <gtest/gtest.h>

#include <cmath>

#include "stats/unit_factors.h"
#include "workout_test_support.h"

namespace {

using stats_test::WorkoutTest;

class RaceAgainstTest : public WorkoutTest {
  protected:
    SMRaceAgainstRealTimeStats& startRace(const std::shared_ptr<SMWorkout>& workout) {
        auto& stats = startRecording(workout);
        race = stats.raceAgainstRealTimeStats();
        EXPECT_TRUE(race);
        return *race;
    }

    std::shared_ptr<SMRaceAgainstRealTimeStats> race;
};

TEST_F(RaceAgainstTest, PlaybackClockRunsFasterByTheGoalAndNeverBackwards) {
    const struct {
        double trackDuration;
        std::int64_t goalAhead;
        float speedUp;  // share of the track's time the competitor takes
    } cases[] = {
        {1800, 60, 0.9666667f},
        {1800, 0, 1.0f},
        // A goal as long as the track or longer would stop the replay or run it backwards;
        // so would a track without duration (0 ÷ 0): these replay in real time.
        {1800, 1800, 1.0f},
        {600, 900, 1.0f},
        {0, 0, 1.0f},
        {0, 30, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.trackDuration << " s, goal " << c.goalAhead);
        auto& stats = startRace(raceWorkout(storedTrack(c.trackDuration, 5), c.goalAhead));
        EXPECT_FLOAT_EQ(stats.percentageTrackFaster(), c.speedUp);
        passWith(900, 1);
        EXPECT_NEAR(stats.trackElapsedTime(), 900 / c.speedUp, 0.01);
        EXPECT_EQ(stats.trackPlaybackTime(), trackAt(stats.trackElapsedTime()));
        EXPECT_TRUE(std::isfinite(stats.aheadByTime()));
        EXPECT_TRUE(std::isfinite(stats.competitorPercentageComplete()));
    }
    EXPECT_EQ(workoutCompleteCount, 0);
}

TEST_F(RaceAgainstTest, ReplaySkipsTheTracksPauseAndFinishesWithTheSummary) {
    // 1 km in 300 s, a pause of 120 s, 1 km more in 300 s; raced with a goal of 60 s, so the
    // competitor takes 540 s of the user's time. The user runs 2 km evenly in 576 s and lags.
    auto track = storedTrack(600, 2);
    storedSegment(track, 0, 300);
    storedSegment(track, 420, 720);
    auto& stats = startRace(raceWorkout(track, 60));
    EXPECT_EQ(stats.competitorRealTimeContext()->currentLocation()->timestamp, trackAt(0));

    const auto userKm = [](int t) { return t / 288.0; };  // 2 km at 576 s
    const double slowDown = 1.0f / 0.9f;
    int finishedAt = 0;
    int lastTrackSampleAt = 0;
    int pauseSkippedAt = 0;
    for (int t = 1; t <= 600 && finishedAt == 0; ++t) {
        const double before = stats.trackElapsedTime();
        passWith(t, userKm(t));
        SCOPED_TRACE(t);
        ASSERT_GE(stats.trackElapsedTime(), before) << "the playback never goes back";
        if (lastTrackSampleAt == 0 && stats.currentGPSDataNo() == 10) lastTrackSampleAt = t;
        if (pauseSkippedAt == 0 && stats.timesegmentskiptime() > 0) pauseSkippedAt = t;
        const double skipped = pauseSkippedAt ? 120.0 : 0.0;
        ASSERT_EQ(stats.timesegmentskiptime(), skipped);
        ASSERT_NEAR(stats.trackElapsedTime(), slowDown * t + skipped, 1e-3);

        if (t == 299) {
            // What the feedback's 5-minute summary reads: the user is behind. The competitor
            // metrics are those of the pass before, at the track's 451.1 s, past the samples
            // at 420 and 450 s.
            const double playedBack = slowDown * 298 + 120;
            const double competitorKm = 1.2;
            EXPECT_LT(stats.aheadByDistance(), 0);
            EXPECT_NEAR(stats.aheadByDistance(), userKm(t) - competitorKm, 1e-4);
            EXPECT_NEAR(stats.aheadByTime(), t - (300 + playedBack - 420), 1e-3);
            EXPECT_NEAR(stats.competitorPercentageComplete(), competitorKm / 2 * 100, 1e-3);
            EXPECT_NEAR(stats.youPercentageComplete(), userKm(t) / 2 * 100, 1e-3);
        }
        if (workoutCompleteCount > 0) finishedAt = t;
    }
    // The last sample before the pause is due once the playback passes 300 s (user's 270 s);
    // the next pass jumps the pause, and hands over the sample at 420 s.
    EXPECT_NEAR(lastTrackSampleAt, 270, 1);
    EXPECT_EQ(pauseSkippedAt, lastTrackSampleAt + 1);
    EXPECT_EQ(finishedAt, 576) << "in the pass in which the user reaches 2 km";
    EXPECT_EQ(workoutCompleteCount, 1);
    EXPECT_EQ(spokenClips(), (std::vector<std::string>{"workout_summary", "completed"}));
    EXPECT_FLOAT_EQ(stats.competitorPercentageComplete(), 100);
    EXPECT_NEAR(stats.youPercentageComplete(), 100, 1e-3);
    EXPECT_EQ(stats.currentGPSDataNo(), 21) << "every sample handed over";
    EXPECT_EQ(stats.competitorCurrentMetrics()
                  ->locationRealtimeStats()
                  .allLocationDataOldestFirst()
                  .size(),
              22u);
    EXPECT_FLOAT_EQ(stats.competitorCurrentMetrics()->statDistance(), 2);
}

TEST_F(RaceAgainstTest, ASegmentWithoutSamplesIsRacedNotSkipped) {
    // Paused at 300 s, moved from 400 to 460 s without a fix, paused again until 560 s.
    auto track = storedTrack(660, 2);
    storedSegment(track, 0, 300);
    auto silent = dao.addTimedSegmentWithStartTime(trackAt(400), track);
    silent->setEndTime(trackAt(460));
    storedSegment(track, 560, 860);
    auto& stats = startRace(raceWorkout(track, 0));
    for (int t = 1; t <= 400; ++t) passWith(t, t / 300.0);
    EXPECT_EQ(stats.timesegmentskiptime(), 200) << "the two pauses, not the minute between them";
    EXPECT_DOUBLE_EQ(stats.trackElapsedTime(), 600);
    EXPECT_EQ(stats.competitorRealTimeContext()->currentLocation()->timestamp, trackAt(590));
}

TEST_F(RaceAgainstTest, OneSampleIsHandedOverPerPassAndResetStartsAgain) {
    auto track = storedTrack(300, 1);
    storedSegment(track, 0, 300);
    auto& stats = startRace(raceWorkout(track, 0));
    passWith(100, 0.3);  // samples at 30, 60 and 90 are due; one is handed over
    EXPECT_EQ(stats.currentGPSDataNo(), 1);
    passWith(100, 0.3);
    passWith(100, 0.3);
    EXPECT_EQ(stats.currentGPSDataNo(), 3);
    passWith(100, 0.3);
    EXPECT_EQ(stats.currentGPSDataNo(), 3) << "the sample at 120 s is not due at 100 s";
    EXPECT_EQ(stats.competitorRealTimeContext()->currentLocation()->timestamp, trackAt(90));

    hub->resetStats();
    EXPECT_EQ(stats.currentGPSDataNo(), 0);
    EXPECT_EQ(stats.aheadByDistance(), 0);
    EXPECT_EQ(stats.competitorCurrentMetrics()->statDistance(), 0);
    EXPECT_EQ(stats.competitorRealTimeContext()->currentLocation()->timestamp, trackAt(0));
}

TEST_F(RaceAgainstTest, TracksWithoutSamplesOrDistanceShowNoProgressAndNoNumberErrors) {
    const struct {
        const char* name;
        double kilometres;
        bool withSamples;
        double userKm;
        int completions;
    } cases[] = {
        {"no samples", 1.0, false, 0.5, 0},
        {"no samples, passed", 1.0, false, 1.2, 8},  // at each of the 8 passes
        // Without distance there is no finish line: the user ends the recording.
        {"no distance", 0.0, true, 0.5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        workoutCompleteCount = 0;
        auto track = storedTrack(300, c.kilometres);
        if (c.withSamples) storedSegment(track, 0, 300);
        auto& stats = startRace(raceWorkout(track, 0));
        for (int t = 1; t <= 400; t += 50) passWith(t, c.userKm);
        EXPECT_EQ(workoutCompleteCount, c.completions);
        EXPECT_TRUE(std::isfinite(stats.aheadByDistance()));
        EXPECT_TRUE(std::isfinite(stats.youPercentageComplete()));
        EXPECT_TRUE(std::isfinite(stats.competitorPercentageComplete()));
        if (!c.withSamples) {
            EXPECT_EQ(stats.competitorCurrentMetrics()->statDistance(), 0);
            EXPECT_EQ(stats.competitorPercentageComplete(), 0);
            EXPECT_NEAR(stats.aheadByDistance(), c.userKm, 1e-6);
        } else {
            EXPECT_EQ(stats.youPercentageComplete(), 0);
            EXPECT_EQ(stats.competitorPercentageComplete(), 0);
        }
    }
}

TEST_F(RaceAgainstTest, MilesUsersSeeDistancesInMiles) {
    setPreference("distance_unit", "0");
    auto track = storedTrack(300, 1);
    storedSegment(track, 0, 300);
    auto& stats = startRace(raceWorkout(track, 0));
    passWith(100, 0.5);
    passWith(101, 0.5);  // competitor of the pass at 100 s: samples at 0, 30, 60 and 90
    EXPECT_NEAR(stats.competitorCurrentMetrics()->statDistance(), 0.4 * ::stats::kMilesPerKilometre,
                1e-5);
    EXPECT_NEAR(stats.aheadByDistance(), 0.1 * ::stats::kMilesPerKilometre, 1e-5);
    EXPECT_NEAR(stats.competitorPercentageComplete(), 40, 1e-3);
    EXPECT_NEAR(stats.youPercentageComplete(), 50, 1e-3);
}

}  // namespace
