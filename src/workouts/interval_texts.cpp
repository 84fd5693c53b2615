/*
 * Builds the interval screens' choice lists and row titles from localized keys and printf
 * formatting. Each list puts an entry at the position of the value stored for it. The minute lists
 * run from 0 to kMostMinutes, and the repeat list puts "no repeat" at 0 and "forever" after the
 * highest count. The two pace key tables share the order stop, slow, medium, fast, so one stored
 * pace names the same pace in both.
 */
#include "workouts/interval_texts.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "platform/environment.h"

namespace interval_texts {

namespace {

constexpr std::array<const char*, 4> kPaceChoiceKeys = {
    "editpaceinterval.item.pace.stop.label", "editpaceinterval.item.pace.slow.label",
    "editpaceinterval.item.pace.medium.label", "editpaceinterval.item.pace.fast.label"};
constexpr std::array<const char*, 4> kPaceRowKeys = {
    "editintervaltraining.item.pace.stop.label", "editintervaltraining.item.pace.slow.label",
    "editintervaltraining.item.pace.medium.label", "editintervaltraining.item.pace.fast.label"};

std::string format(const char* pattern, auto... values) {
    char buffer[128];
    // Output longer than 127 characters is cut off.
    std::snprintf(buffer, sizeof buffer, pattern, values...);
    return buffer;
}

std::vector<std::string> minuteList(bool oneMinuteSingular) {
    std::vector<std::string> list;
    for (int minutes = 0; minutes <= kMostMinutes; ++minutes) {
        // Zero reads "0 Min" in both lists; only the cool-down list also writes "1 Min".
        const bool singular = minutes == 0 || (minutes == 1 && oneMinuteSingular);
        list.push_back(format(singular ? "%d Min" : "%d Mins", minutes));
    }
    return list;
}

// A duration as hours, minutes and seconds, however short.
std::string clockText(double seconds) {
    // NaN, infinities and values of 0 or less show as 00:00:00, and fractions are dropped.
    const long whole = std::isfinite(seconds) && seconds > 0 ? static_cast<long>(seconds) : 0;
    // Hours are not wrapped: 3725 s gives "01:02:05" and 90000 s gives "25:00:00".
    return format("%02ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
}

}  // namespace

std::vector<std::string> repeatList() {
    // Index 0 is "no repeat", indexes 1 to 20 hold the counts and index 21 is "forever".
    std::vector<std::string> list{platform::localizedString(kNoRepeatKey)};
    for (int count = 1; count <= kHighestRepeatCount; ++count) list.push_back(format("%dX", count));
    list.push_back(platform::localizedString(kForeverKey));
    return list;
}

std::vector<std::string> warmUpList() {
    return minuteList(false);
}

std::vector<std::string> coolDownList() {
    return minuteList(true);
}

std::vector<std::string> paceChoiceList() {
    std::vector<std::string> list;
    for (const auto* key : kPaceChoiceKeys) list.push_back(platform::localizedString(key));
    return list;
}

std::string paceRowText(std::int64_t pace) {
    // A pace outside 0 to 3 yields an empty text instead of reading past the table.
    if (pace < 0 || pace >= static_cast<std::int64_t>(kPaceRowKeys.size())) return "";
    return platform::localizedString(kPaceRowKeys[static_cast<std::size_t>(pace)]);
}

std::string intervalRowTitle(const SMPaceInterval& interval) {
    const std::string pace = paceRowText(interval.pace().value_or(SMPaceInterval::kStopPace));
    const double amount = interval.amount().value_or(0);
    // Any type other than kilometre or mile has its amount shown as a clock, e.g. 90 gives
    // "00:01:30".
    switch (interval.type()) {
        case SMPaceInterval::kKilometreInterval:
            return format("%s %0.2f km", pace.c_str(), amount);
        case SMPaceInterval::kMileInterval:
            return format("%s %0.2f Mile", pace.c_str(), amount);
        default:
            return pace + " " + clockText(amount);
    }
}

}  // namespace interval_texts
