#pragma once

#include <string>

class SMActivity;

// "Running: 5.20km 00:31:12": the activity's type, distance in the profile's distance unit and
// duration, as lists and the plain details screen show it.
std::string activitySummaryLine(const SMActivity& activity);
