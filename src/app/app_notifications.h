#pragma once

#include "sharing/sharing_keys.h"

// Notifications of the application shell.
inline constexpr const char* kDeviceUnlockedNotification = "device_Unlocked";
inline constexpr const char* kHideStatusBarOverlayNotification = "HIDE_STATUSBAR_OVERLAY";
inline constexpr const char* kShowStatusBarOverlayNotification = "NOTIF_SHOW_STATUSBAR_OVERLAY";
inline constexpr const char* kStatusBarLockNotification = "NOTIF_STATUSBAR_LOCK";
inline constexpr const char* kStatusBarUnlockNotification = "NOTIF_STATUSBAR_UNLOCK";
// Posted by the sharing steps with a workout link; the launch screen offers the e-mail.
using sharing::kShowEmailScreenNotification;
