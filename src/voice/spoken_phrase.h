#pragma once

#include <string>
#include <vector>

// How actions, statistics and interval announcements become sequences of clip names. Pure
// functions, any thread.
namespace voice {

using ClipNames = std::vector<std::string>;

// The clip that ends every phrase.
inline constexpr const char* kSpaceClip = "space";

// Statistic types with their own reading; every other type reads a number without a title.
enum StatType {
    kAveragePace = 0,
    kAverageSpeed = 1,
    kCaloriesBurned = 2,
    kCurrentPace = 3,
    kCurrentSpeed = 4,
    kDistance = 5,
    kElapsedTime = 6,
    kTotalDistance = 7,
    kTotalTime = 8,
    kUntitledDuration = 9,
    kClimbed = 10,
    kClock = 11,
    kMaxPace = 12,
    kMaxSpeed = 13,
    kAheadByTime = 14,
    kBehindByTime = 15,
    kAheadByDistance = 16,
    kBehindByDistance = 17,
    kCountdown = 18,
};

// Action codes of `actionClips` and SMSoundPlayer::sayAction.
enum Action {
    kActionActivityCompleted = 0,
    kActionActivityPaused = 1,
    kActionActivityResumed = 2,
    kActionActivityStarted = 3,
    kActionActivityStopped = 4,
    kActionCompleted = 5,
    kActionGpsLocationFound = 6,
    kActionGpsLocationLost = 7,
    kActionWarmup = 8,
    kActionCooldown = 9,
    kActionWorkoutSummary = 10,
};

// Unit codes of the unit word that follows a value; other codes add none.
enum StatUnit {
    kNoUnit = 0,
    kKilometers = 1,
    kKilometersPerHour = 2,
    kMiles = 3,
    kMinutesPerKilometer = 4,
    kMinutesPerMile = 5,
    kMilesPerHour = 7,
    kFeet = 9,
    kMeters = 10,
};

// The announcement of a pace interval: its `pace` (0 stop, 1 slow, 2 medium, 3 fast), its
// `type` (0 kilometres, 1 miles, 2 seconds) and its `amount` in that unit.
struct PaceIntervalAnnouncement {
    int pace = 0;
    int type = 0;
    double amount = 0.0;
};

// The clip of action `code` (0 "activity_completed" … 10 "workout_summary"); none for others.
ClipNames actionClips(int code);

// A number read digit group by digit group (whole parts of five digits or more are not spoken),
// with its fraction read digit by digit. `singular` tells whether the unit word takes its
// singular form (a one-digit whole part below 2).
ClipNames numberClips(double value, int decimalPlaces, bool& singular);

// A statistic: title, value (a number, a duration or a clock time by type), unit word, "space".
// `singular` is left as the number reading set it (unchanged for durations).
ClipNames statClips(int type, double value, int unit, int decimalPlaces, bool& singular);

// `when`: 0 first, 1 next, 2 final interval; then the pace and the interval's length.
ClipNames paceIntervalClips(const PaceIntervalAnnouncement& interval, int when, bool& singular);

}  // namespace voice
