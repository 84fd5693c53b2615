#pragma once

// Notifications around the position intake.
inline constexpr const char* kLocationChangedNotification = "LocationChanged";
inline constexpr const char* kGpsSwitchedOffNotification = "gps_Switched_Off";
inline constexpr const char* kGpsSwitchedOnNotification = "gps_Switched_On";
inline constexpr const char* kLocationCancelledNotification = "LocationCancelled";
inline constexpr const char* kForceLocationUpdateNotification = "FORCELOCATIONUPDATE";
// The low-battery event (no object): a running recording pauses and position updates that are not
// being stored stop.
inline constexpr const char* kMinimumBatteryLevelReachedNotification =
    "minimum_Battery_Level_Reached";
