#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "data/activity.h"
#include "data/splits.h"
#include "platform/date.h"
#include "stats/activity_sample_index.h"
#include "stats/location_real_time_stats.h"
#include "stats/real_time_context.h"

// The live statistics of one recording, evaluated at `currentTime` from the samples stored
// before it and from the activity's timed segments: elapsed time, distance, current, maximum and
// average speed and pace, last-minute speed and pace, height climbed, calories, sample count and
// the 18-minute pace chart. Maximum speed, best pace, calories and the chart carry over from one
// pass to the next; everything else follows the stored samples.
//
// Units follow the context: distances in kilometres (unit 1) or miles (0), speeds in that unit
// per hour, paces in seconds per unit, climb in metres (altitude unit 0) or feet (1), times in
// seconds. A pass reads only what was stored since the previous one, so its cost does not grow
// with the length of the activity. Main thread only.
class SMGeneralRealTimeMetrics {
  public:
    // Application-wide key holding the instant of the recorder's latest tick.
    static constexpr const char* kEndDateKey = "END_DATE";
    static constexpr std::size_t kPaceChartMinutes = 18;
    // Seconds between readings of the store when this thread saved nothing it reads.
    static constexpr double kStoreReadInterval = 1.0;
    using PaceChart = std::array<float, kPaceChartMinutes>;  // [17] is the newest minute

    explicit SMGeneralRealTimeMetrics(std::shared_ptr<SMRealTimeContext> realTimeContext);

    // Everything back to zero for a new activity; `currentTime` becomes now.
    void resetStats();
    // The statistics of an activity found unfinished, from its stored totals and splits; the
    // next pass recomputes elapsed time, distance and climb from its samples. Without an
    // activity it is `resetStats`.
    void resetStatsWithIncompleteActivity(const std::shared_ptr<SMActivity>& activity);
    // The instant the next pass evaluates: the one stored under "END_DATE" when there is one
    // (the key is removed either way), else `time`.
    void setCurrentTime(platform::Date time);
    void triggerRecalculationOfStats();
    // A pass at `time` over an activity built in one go (an import), from the records the
    // caller holds: the activity's segments and the samples it made since the previous pass.
    // Reading them from the store instead would pick them out of every unsaved record again on
    // each pass.
    void recalculateAt(platform::Date time,
                       const std::vector<std::shared_ptr<SMTimedSegment>>& segments,
                       const std::vector<std::shared_ptr<SMGPSData>>& newSamples);
    void updateCurrentLocationStats() { locationRealtimeStats_.updateCurrentLocationStats(); }
    // Kept for the race against an earlier activity, which plays its clock back: samples are
    // read by capture time at every pass, so nothing needs to be dropped.
    void clearRaceAgainst() {}

    // Seconds per distance unit at `speed` (units per hour, not 0), to the nearest second.
    static float paceFromSpeed(float speed);
    // Height (1-100) of a pace chart bar for a minute run at `pace`: 50 at the average pace, 1 at
    // twice the average or slower, and for a minute without movement (pace 0).
    static float paceBarHeight(float pace, float averagePace);

    double statTotalElapsedTime() const { return statTotalElapsedTime_; }
    float statDistance() const { return statDistance_; }
    float statCurrentSpeed() const { return statCurrentSpeed_; }
    float statMaxSpeed() const { return statMaxSpeed_; }
    float statAverageSpeed() const { return statAverageSpeed_; }
    float statCurrentPace() const { return statCurrentPace_; }
    float statMaxPace() const { return statMaxPace_; }
    float statAveragePace() const { return statAveragePace_; }
    float statLastMinuteAvgSpeed() const { return statLastMinuteAvgSpeed_; }
    float statLastMinuteAvgPace() const { return statLastMinuteAvgPace_; }
    float statClimbed() const { return statClimbed_; }
    float statCaloriesBurned() const { return statCaloriesBurned_; }
    std::int64_t statSteps() const { return statSteps_; }
    int statCountDownTime() const { return statCountDownTime_; }
    void setStatCountDownTime(int value) { statCountDownTime_ = value; }
    // The splits shown live; the recorder appends each new split of the current unit.
    std::vector<std::shared_ptr<SMSplits>>& splits() { return splits_; }
    const std::vector<std::shared_ptr<SMSplits>>& splits() const { return splits_; }
    // Bar heights 1-100 of the pace chart; 50 is a minute at the average pace.
    const PaceChart& paceSpeedIntervals() const { return paceSpeedIntervals_; }
    const SMLocationRealTimeStats& locationRealtimeStats() const { return locationRealtimeStats_; }
    platform::Date currentTime() const { return currentTime_; }
    float previousStatCurrentSpeed() const { return previousStatCurrentSpeed_; }
    int paceIntervalCurrentMinute() const { return paceIntervalCurrentMinute_; }

  private:
    // Samples of one segment taken before `currentTime`.
    struct LoadedSegment {
        const stats::SegmentSamples* samples;
        std::size_t count;
    };

    // What both resets clear: the state kept between passes and the samples read so far.
    void resetSharedState();
    // Everything a pass computes from the samples taken in so far.
    void recalculate(const std::vector<std::shared_ptr<SMTimedSegment>>& segments);
    double elapsedTime(const std::vector<std::shared_ptr<SMTimedSegment>>& segments) const;
    void updateCurrentAndMaximumSpeed(LoadedSegment current);
    void updatePaces();
    void updateDistance(const std::vector<LoadedSegment>& loaded);
    void updateAverages();
    void updateCalories(const SMActivity& activity);
    void updateClimb(const std::vector<LoadedSegment>& loaded);
    void advancePaceChart();

    std::shared_ptr<SMRealTimeContext> realTimeContext_;
    SMLocationRealTimeStats locationRealtimeStats_;
    stats::ActivitySampleIndex samples_;
    // What the last reading of the store found (see triggerRecalculationOfStats), and when.
    std::shared_ptr<SMActivity> readActivity_;
    std::vector<std::shared_ptr<SMTimedSegment>> readSegments_;
    std::optional<platform::Date> readAt_;

    double statTotalElapsedTime_ = 0;
    float statDistance_ = 0;
    float statCurrentSpeed_ = 0;
    float statMaxSpeed_ = 0;
    float statAverageSpeed_ = 0;
    float statCurrentPace_ = 0;
    float statMaxPace_ = 0;
    float statAveragePace_ = 0;
    float statLastMinuteAvgSpeed_ = 0;
    float statLastMinuteAvgPace_ = 0;
    float statClimbed_ = 0;
    float statCaloriesBurned_ = 0;
    std::int64_t statSteps_ = 0;
    int statCountDownTime_ = 0;
    std::vector<std::shared_ptr<SMSplits>> splits_;
    PaceChart paceSpeedIntervals_{};

    platform::Date currentTime_;
    float previousStatCurrentSpeed_ = 0;
    float previousStatDistance_ = 0;
    PaceChart paceSpeedIntervalsActualValues_{};  // seconds per unit of each minute
    int paceIntervalCurrentMinute_ = 1;
    float paceIntervalCurrenDistanceMarker_ = 0;
};
