#pragma once

#include <cstdint>
#include <string>

namespace stats {

// Kilocalories burned per kilogram of body weight per hour, for an activity type's upper-cased
// label ("RUNNING", "CYCLING", "WALKING"; any other label uses 5.1) at an average speed in miles
// per hour. Thresholds are compared in single precision: a speed exactly on a threshold takes
// that row's factor.
float calorieFactor(const std::string& upperCaseLabel, float speedMilesPerHour);

// Body weight in kilograms for the calorie count: the profile's, or when none was entered (0) a
// default by sex (1 male 86.6, 2 female 74.4, otherwise 80.5).
double calorieWeight(double weight, std::int64_t sex);

}  // namespace stats
