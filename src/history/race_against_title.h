#pragma once

#include <string>

class SMWorkout;

// "Running : Lake loop": the activity type of the race-against's track and the workout's label.
std::string raceAgainstTitle(const SMWorkout& workout);
