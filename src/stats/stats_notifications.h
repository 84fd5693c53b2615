#pragma once

// Posted (no object) on the main thread after every pass, reset and location update of the live
// statistics, once all calculators are done.
inline constexpr const char* kActivityStatsUpdateNotification = "ActivityStatsUpdate";
// Posted (no object) by a workout calculator that sees its workout done.
inline constexpr const char* kWorkoutCompleteNotification = "WorkoutComplete";
