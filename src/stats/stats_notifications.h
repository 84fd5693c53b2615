#pragma once

// Posted (no object) on the main thread after every pass, reset and location update of the live
// statistics, once all calculators are done.
inline constexpr const char* kActivityStatsUpdateNotification = "ActivityStatsUpdate";

// Posted (no object) on the main thread, during a pass, by the calculator of a workout that
// sees the workout done; the recorder stops the recording on it.
inline constexpr const char* kWorkoutCompleteNotification = "WorkoutComplete";

// Posted (no object) on the main thread by the activity recorder after each change of its state
// or of its buttons; observers read the new state from the real-time context.
inline constexpr const char* kButtonStatsUpdateNotification = "ButtonStatsUpdate";
