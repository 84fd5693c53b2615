#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "data/activity.h"
#include "data/gps_data.h"
#include "data/race_against.h"
#include "data/timed_segment.h"
#include "data/workout.h"
#include "platform/date.h"
#include "stats/general_real_time_metrics.h"
#include "stats/real_time_context.h"
#include "stats/workout_calculator.h"

class SMSoundPlayer;

// The race against an earlier activity of the user (the track, or competitor). The track is
// replayed on a clock derived from the user's elapsed time (the activity's stored `duration`),
// sped up so that the competitor finishes `goalAheadSeconds` earlier than the track did and
// skipping the track's pauses. The replay has its own context and general metrics, evaluated at
// the playback instant; the standings compare them with the user's stored totals. When the
// user's distance reaches the track's, it says "workout summary, completed" and posts
// "WorkoutComplete" (at every pass from then on; the recorder stops at the first).
//
// A track without a usable speed-up (a duration of 0, or a goal not shorter than the track)
// replays in real time; a track without distance has no finish and shows 0 % for both racers.
// Distances are in the context's unit, times in seconds. Main thread only.
class SMRaceAgainstRealTimeStats : public stats::WorkoutCalculator {
  public:
    explicit SMRaceAgainstRealTimeStats(std::shared_ptr<SMRealTimeContext> realTimeContext);

    // A fresh replay from the track's first sample, with new competitor context and metrics.
    void resetStats() override;
    void triggerRecalculationOfStats() override;

    // The replay's general metrics; never null.
    const std::shared_ptr<SMGeneralRealTimeMetrics>& competitorCurrentMetrics() const {
        return competitorCurrentMetrics_;
    }
    // User's elapsed time minus the competitor's, seconds.
    double aheadByTime() const { return aheadByTime_; }
    // User's distance minus the competitor's, in the context's distance unit.
    float aheadByDistance() const { return aheadByDistance_; }
    // Share of the track's distance covered by the competitor, 0-100.
    float competitorPercentageComplete() const { return competitorPercentageComplete_; }
    // Share of the track's distance covered by the user; above 100 once past it.
    float youPercentageComplete() const { return youPercentageComplete_; }

    // The replay's clock and position, for the map and for tests.
    float percentageTrackFaster() const { return percentageTrackFaster_; }
    double currentElapsedTime() const { return currentElapsedTime_; }
    double trackElapsedTime() const { return trackElapsedTime_; }
    double timesegmentskiptime() const { return timesegmentskiptime_; }
    platform::Date trackPlaybackTime() const { return trackPlaybackTime_; }
    int currentGPSDataNo() const { return currentGPSDataNo_; }
    const std::shared_ptr<SMRealTimeContext>& competitorRealTimeContext() const {
        return competitorRealTimeContext_;
    }
    const std::shared_ptr<SMActivity>& track() const { return track_; }

  private:
    void updatePlaybackClock();
    void advanceReplay();
    void updateStandings();
    void updateCompetitorMetrics();

    std::shared_ptr<SMRealTimeContext> realTimeContext_;
    std::shared_ptr<SMWorkout> workout_;
    std::shared_ptr<SMRaceAgainst> raceAgainst_;
    std::shared_ptr<SMActivity> track_;
    platform::Date trackStartTime_;
    float percentageTrackFaster_ = 1.0f;
    double currentElapsedTime_ = 0;
    double trackElapsedTime_ = 0;
    double timesegmentskiptime_ = 0;
    platform::Date trackPlaybackTime_;
    std::vector<std::shared_ptr<SMGPSData>> allGPSdata_;
    int currentGPSDataNo_ = 0;
    std::shared_ptr<SMTimedSegment> currentTimeSegment_;
    std::shared_ptr<SMRealTimeContext> competitorRealTimeContext_;
    std::shared_ptr<SMGeneralRealTimeMetrics> competitorCurrentMetrics_;
    std::shared_ptr<SMSoundPlayer> soundPlayer_;
    float aheadByDistance_ = 0;
    double aheadByTime_ = 0;
    float competitorPercentageComplete_ = 0;
    float youPercentageComplete_ = 0;
};
