#pragma once

// "ButtonStatsUpdate", the recorder's state change, is with the statistics notifications.
#include "stats/stats_notifications.h"

// Notifications the activity recorder posts and observes, all on the main thread.
// Object: the seconds still to count down, as an int.
inline constexpr const char* kCountDownTimerNotification = "notify_CountDownTimer";
inline constexpr const char* kCountDownTimerEndedNotification = "notify_CountDownTimer_Ended";
// No object: a finished workout has been saved; the screen shows the newest activity.
inline constexpr const char* kGoToActivityDetailScreenNotification = "GO_TO_ACTIVITY_DETAIL_SCREEN";
// Object: the unfinished activity (std::shared_ptr<SMActivity>) offered for recovery.
inline constexpr const char* kIncompleteActivityFoundNotification = "incomplete_Activity_Found";
// No object: the recording screen has handed the unfinished activity to the newest recorder.
inline constexpr const char* kIncompleteActivityStartedNotification = "incomplete_Activity_Started";
