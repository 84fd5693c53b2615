#pragma once

#include <memory>
#include <string>

#include "dashboard/stats_strings.h"

class SMCustomGoalRealTimeStats;
class SMGeneralRealTimeMetrics;
class SMIntervalTrainingRealTimeStats;
class SMPaceInterval;
class SMRaceAgainstRealTimeStats;

// Turns a statistic reference (0-26) and a live calculator into the label, value and unit the
// dashboards draw. Values are taken as the calculators give them (distances and speeds in the
// recording's unit, times in seconds); labels and units come from the localisation table under
// "dashboard.timer.stat.<key>.name" and "dashboard.timer.stat.<key>.units<suffix>". A reference
// outside 0-26 gives empty texts.
//
// The unit suffixes follow the current profile's preferences but are read at most once every
// 5 seconds of the platform clock, because the builders run on every redraw. Main thread only.
class SMStatsStringsBuilder {
  public:
    static constexpr int kStatTotalElapsedTime = 0;
    static constexpr int kStatDistance = 1;
    static constexpr int kStatCaloriesBurned = 2;
    static constexpr int kStatCurrentSpeed = 3;
    static constexpr int kStatMaxSpeed = 4;
    static constexpr int kStatAverageSpeed = 5;
    static constexpr int kStatCurrentPace = 6;
    static constexpr int kStatMaxPace = 7;
    static constexpr int kStatAveragePace = 8;
    static constexpr int kStatClimbed = 9;
    static constexpr int kStatGoalDistanceRemaining = 10;
    static constexpr int kStatGoalDistanceCompleted = 11;
    static constexpr int kStatGoalDistanceTarget = 12;
    static constexpr int kStatGoalTimeRemaining = 13;
    static constexpr int kStatGoalTimeCompleted = 14;
    static constexpr int kStatGoalTimeTarget = 15;
    static constexpr int kStatLastMinuteAvgPace = 16;
    static constexpr int kStatLastMinuteAvgSpeed = 17;
    static constexpr int kStatIntervalTimeToNext = 18;
    static constexpr int kStatIntervalDistanceToNext = 19;
    static constexpr int kStatIntervalDistanceKm = 20;
    static constexpr int kStatIntervalDistanceMiles = 21;
    static constexpr int kStatIntervalTime = 22;
    static constexpr int kStatGhostAheadByDistance = 23;
    static constexpr int kStatGhostAheadByTime = 24;
    static constexpr int kStatCountDownTime = 25;
    static constexpr int kStatSteps = 26;
    static constexpr int kStatRefCount = 27;

    static constexpr const char* kLabelKeyFormat = "dashboard.timer.stat.%@.name";
    static constexpr const char* kUnitKeyFormat = "dashboard.timer.stat.%@.units%@";
    // Paces this slow or slower (seconds per unit) are shown as infinite.
    static constexpr double kInfinitePace = 3600;
    static constexpr const char* kInfinitePaceText = "∞ ";
    // Seconds the unit suffixes are kept before the preferences are read again.
    static constexpr double kUnitSuffixLifetime = 5;

    static SMStatsStrings getStatsStringWithStatRef(int ref, float statvalue);
    // Refs 0-9, 16, 17, 25 and 26; any other ref gets 0.
    static SMStatsStrings getStatsStringWithStatRef(int ref,
                                                    const SMGeneralRealTimeMetrics& metrics);
    // Refs 10-15; any other ref gets 0.
    static SMStatsStrings getStatsStringWithStatRef(int ref,
                                                    const SMCustomGoalRealTimeStats& goalMetrics);
    // Refs 18 and 19; any other ref gets 0.
    static SMStatsStrings getStatsStringWithStatRef(
        int ref, const SMIntervalTrainingRealTimeStats& intervalMetrics);
    // Refs 20-22, from the interval's amount when its type matches; any other ref, another
    // type, no amount or no interval gets 0.
    static SMStatsStrings getStatsStringWithStatRef(
        int ref, const std::shared_ptr<SMPaceInterval>& paceInterval);
    // Refs 23 and 24; any other ref gets 0.
    static SMStatsStrings getStatsStringWithStatRef(int ref,
                                                    const SMRaceAgainstRealTimeStats& raceMetrics);

    // The statistic's key; empty outside 0-26.
    static std::string keyforStatRef(int ref);
    // ".km" or ".mi" for distance units, ".ft" or ".m" for altitude units, else empty.
    static std::string unitKeyforStatRef(int ref);
    static std::string formatStatForStatRef(int ref, double value);

    static std::string formatAsDistance(double value);
    static std::string formatAsSpeedVariant(double value);
    static std::string formatAsClimbed(double value);
    static std::string formatAsCalories(double value);
    static std::string formatAsSteps(double value);
    // Whole seconds as "HH:mm:ss" or "mm:ss"; a negative duration (the race lag while behind)
    // keeps its sign in front.
    static std::string formatAsDuration(double seconds);
    // "∞ " from kInfinitePace on, otherwise a duration; 0 (not moving) is "00:00".
    static std::string formatAsPace(double secondsPerUnit);
};
