#pragma once

// Application-wide entries that carry the chosen activity type from the list to the editor. The
// list writes them when a row is tapped and removes them each time it is about to be shown.
inline constexpr const char* kActivityNameKey = "ACTIVITY_NAME";
inline constexpr const char* kActivityUuidKey = "ACTIVITY_UUID";
inline constexpr const char* kActivityCanEditNameKey = "ACTIVITY_CAN_EDIT_NAME";
inline constexpr const char* kLastUpdatedKey = "LAST_UPDATED";
