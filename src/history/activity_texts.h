#pragma once

#include <string>

class SMActivity;

// Texts of an activity shared by the history screens and `quenta history`. Distance units: 1
// kilometres, 0 miles.
namespace activity_texts {

inline constexpr double kMilesPerKilometre = 0.621371192;
inline constexpr double kKilometresPerMile = 1.60934424;

// "Running: 5.20km 00:31:12": type, distance and duration as "%.2d:%.2d:%.2d".
std::string historyRowSubLabel(const SMActivity& activity, int distanceUnit);
// The name typed, without the white space around it.
std::string trimmedName(const std::string& typed);
// Kilometres, or miles.
double distanceInUnit(double kilometres, int distanceUnit);

}  // namespace activity_texts
