#pragma once

#include "data/activity_dao.h"

// Application-wide entries that carry the chosen activity type from the list to the editor. The
// list writes them when a row is tapped and removes them each time it is about to be shown.
inline constexpr const char* kActivityNameKey = "ACTIVITY_NAME";
// The other three are read by the rule that saves the edited type.
inline constexpr const char* kActivityUuidKey = SMActivityDAO::kActivityUuidKey;
inline constexpr const char* kActivityCanEditNameKey = SMActivityDAO::kCanEditNameKey;
inline constexpr const char* kLastUpdatedKey = SMActivityDAO::kLastUpdatedKey;
