#pragma once

// A frozen copy of the statistics one spoken summary reads, so that the summary stays consistent
// while the live statistics move on. Units: `distance` in kilometres whatever the distance unit;
// speeds in the distance unit per hour; paces, `elapsedTime` and `aheadByTime` in seconds (paces
// per distance unit); `climbed` in the altitude unit; `clocktime` in seconds since local
// midnight; `aheadByDistance` in the distance unit. Distance unit 1 kilometres, 0 miles;
// altitude unit 0 metres, 1 feet. The race fields mean something only when `raceAgainst` is set.
struct SMAudioStatsSnapshot {
    float averagePace = 0;
    float averageSpeed = 0;
    float caloriesBurnt = 0;
    float currentPace = 0;
    float currentSpeed = 0;
    float distance = 0;
    float elapsedTime = 0;
    float climbed = 0;
    float clocktime = 0;
    float maximumPace = 0;
    float maximumSpeed = 0;
    int currentDistanceUnit = 1;
    int currentAltitudeUnit = 0;
    int aheadByTime = 0;
    float aheadByDistance = 0;
    bool raceAgainst = false;
};
