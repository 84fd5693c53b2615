#pragma once

#include <string>
#include <vector>

#include "data/pace_interval.h"

// The choice lists of the interval-training screens and the title of an interval's row. The
// position chosen in a list is the stored value.
namespace interval_texts {

inline constexpr const char* kNoRepeatKey = "editintervaltraining.option.norepeat.label";
inline constexpr const char* kForeverKey = "editintervaltraining.option.forever.label";
inline constexpr int kHighestRepeatCount = 20;
inline constexpr int kMostMinutes = 10;

// "no repeat", "1X" … "20X", "forever": 22 entries.
std::vector<std::string> repeatList();
// "0 Min", "1 Mins", "2 Mins" … "10 Mins".
std::vector<std::string> warmUpList();
// "0 Min", "1 Min", "2 Mins" … "10 Mins".
std::vector<std::string> coolDownList();
// Stop, slow, medium, fast as the pace-interval editor offers them.
std::vector<std::string> paceChoiceList();
// The same paces as the training editor's rows name them; "" for a pace outside the four.
std::string paceRowText(std::int64_t pace);
// "Fast 0.50 Mile", "Slow 1.20 km" or "Stop 00:01:30".
std::string intervalRowTitle(const SMPaceInterval& interval);

}  // namespace interval_texts
