#pragma once

#include <string>

// Units and unit-aware texts shared by the whole system.
class SMUnit {
  public:
    // A duration as "HH:mm:ss" from one hour on and "mm:ss" below. Fractions of a second are
    // dropped, negative durations read as zero, and hours go past 24 rather than wrapping.
    static std::string formatNSTimeIntervalAsNSString(double seconds);
};
