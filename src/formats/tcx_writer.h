#pragma once

#include <string>

#include "formats/exported_activity.h"

namespace formats {

inline constexpr const char* kTcxNamespace =
    "http://www.garmin.com/xmlschemas/TrainingCenterDatabase/v2";

// "Running", "Biking" or "Other", the sports a TCX file knows, for an activity type label in any
// letter case (the running and cycling types; everything else is other).
std::string tcxSport(const std::string& typeLabel);

// The activity as a Training Center (TCX v2) document: one activity, identified by its start
// time, with its label as notes; a lap per split of the profile's unit (its seconds as the lap's
// time) and one for the rest, each with its distance and its share of the calories; a track per
// stretch within a lap, each point with its time, position, altitude when the fix had one and
// the distance covered so far. A lap's first track goes on from the lap before, as readers take
// it, so a pause that falls exactly on a split reads back as none.
std::string writeTcx(const ExportedActivity& activity);

}  // namespace formats
