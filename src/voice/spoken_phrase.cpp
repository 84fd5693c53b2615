/*
 * Builds the clip-name sequences of spoken phrases. Fixed tables map action codes, statistic types
 * and unit codes to clip names, and give each statistic type one of four readings. statClips reads
 * the value either as a decimal number, followed by a unit word, or as a duration or clock time;
 * numbers are assembled from clips for 0–19, the tens and the words "hundred", "thousand", "and"
 * and "point". paceIntervalClips reuses statClips for the interval's length. Statistic and
 * interval phrases end with kSpaceClip; a single action clip does not.
 */
#include "voice/spoken_phrase.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>

namespace voice {

namespace {

// Indexed by the Action codes, so its order must match that enum.
constexpr std::array<const char*, 11> kActions = {
    "activity_completed", "activity_paused",  "activity_resumed",
    "activity_started",   "activity_stopped", "completed",
    "gps_loc_found",      "gps_loc_lost",     "warmup",
    "cooldown",           "workout_summary",
};

// Number reads a decimal with a unit word; Duration reads hours, minutes and seconds with words;
// Clock reads hours and zero-padded minutes without words or seconds; DurationWithoutSecondsWord
// reads like Duration but drops "second".
enum class Reading { Number, Duration, Clock, DurationWithoutSecondsWord };

struct Statistic {
    ClipNames title;
    Reading reading;
};

// Types not listed read a number without a title.
const std::map<int, Statistic>& statistics() {
    // A title can be empty (kUntitledDuration, kCountdown) or made of two clips.
    static const std::map<int, Statistic> table = {
        {kAveragePace, {{"average_pace"}, Reading::Duration}},
        {kAverageSpeed, {{"average_speed"}, Reading::Number}},
        {kCaloriesBurned, {{"calories_burned"}, Reading::Number}},
        {kCurrentPace, {{"current_pace"}, Reading::Duration}},
        {kCurrentSpeed, {{"current_speed"}, Reading::Number}},
        {kDistance, {{"distance"}, Reading::Number}},
        {kElapsedTime, {{"elapsed_time"}, Reading::Duration}},
        {kTotalDistance, {{"total_distance"}, Reading::Number}},
        {kTotalTime, {{"total_time"}, Reading::Duration}},
        {kUntitledDuration, {{}, Reading::Duration}},
        {kClimbed, {{"climbed"}, Reading::Number}},
        {kClock, {{"clock"}, Reading::Clock}},
        {kMaxPace, {{"maxpace"}, Reading::Duration}},
        {kMaxSpeed, {{"maxspeed"}, Reading::Number}},
        {kAheadByTime, {{"ahead_by", "time"}, Reading::Duration}},
        {kBehindByTime, {{"behind_by", "time"}, Reading::Duration}},
        {kAheadByDistance, {{"ahead_by", "distance"}, Reading::Number}},
        {kBehindByDistance, {{"behind_by", "distance"}, Reading::Number}},
        {kCountdown, {{}, Reading::DurationWithoutSecondsWord}},
    };
    return table;
}

// The unit word after a number: singular and plural form.
const std::map<int, std::pair<const char*, const char*>>& numberUnits() {
    // Where both forms are the same word, singular makes no difference.
    static const std::map<int, std::pair<const char*, const char*>> table = {
        {kKilometers, {"kilometer", "kilometers"}},
        {kKilometersPerHour, {"km_per_hr", "km_per_hr"}},
        {kMiles, {"mile", "miles"}},
        {kMinutesPerKilometer, {"min_per_km", "min_per_km"}},
        {kMinutesPerMile, {"min_per_mile", "min_per_mile"}},
        {kMilesPerHour, {"mph", "mph"}},
        {kFeet, {"feet", "feet"}},
        {kMeters, {"meters", "meters"}},
    };
    return table;
}

// Indexed by `when` (0–2) and, in the next table, by pace (0–3).
constexpr std::array<const char*, 3> kIntervalWhen = {"first_interval", "next_interval",
                                                      "final_interval"};
constexpr std::array<const char*, 4> kIntervalPace = {"stop", "slow", "medium", "fast"};

// The entry of `table` at `index`, or nothing outside it.
template <std::size_t N>
std::optional<std::string> entryAt(const std::array<const char*, N>& table, int index) {
    // A negative or too-large index gives nothing, so the callers add no clip.
    if (index < 0 || index >= static_cast<int>(N)) return std::nullopt;
    return table[static_cast<std::size_t>(index)];
}

// 0–99: the clip of a number below 20, else its tens clip and, unless 0, its last digit.
void appendBelowHundred(ClipNames& clips, std::int64_t number) {
    // 7 gives "7"; 45 gives "40","5"; 30 gives "30".
    if (number < 20) {
        clips.push_back(std::to_string(number));
        return;
    }
    clips.push_back(std::to_string(number / 10 * 10));
    if (number % 10 != 0) clips.push_back(std::to_string(number % 10));
}

// The whole part of a number, by its count of digits.
void appendWholePart(ClipNames& clips, std::int64_t whole, std::size_t digits) {
    // `digits` is the length of the number's decimal text.
    switch (digits) {
        case 1:
        case 2:
            appendBelowHundred(clips, whole);
            break;
        case 3:
            // 305 gives "3","hundred","and","5"; 300 gives "3","hundred","and".
            clips.push_back(std::to_string(whole / 100));
            clips.insert(clips.end(), {"hundred", "and"});
            if (whole % 100 != 0) appendBelowHundred(clips, whole % 100);
            break;
        case 4: {
            clips.push_back(std::to_string(whole / 1000));
            clips.push_back("thousand");
            const std::int64_t belowThousand = whole % 1000;
            // 2045 gives "2","thousand","and","40","5"; 2345 gives
            // "2","thousand","3","hundred","40","5"; 2000 gives "2","thousand","and".
            if (belowThousand < 100) {
                clips.push_back("and");
            } else {
                clips.push_back(std::to_string(belowThousand / 100));
                clips.push_back("hundred");
            }
            if (whole % 100 != 0) appendBelowHundred(clips, whole % 100);
            break;
        }
        default:
            break;  // five digits and more are not spoken
    }
}

void appendNumberUnit(ClipNames& clips, int unit, bool singular) {
    const auto& units = numberUnits();
    if (auto found = units.find(unit); found != units.end()) {
        // An unknown unit code adds no word.
        clips.push_back(singular ? found->second.first : found->second.second);
    }
}

// Hours as a count: below 100 as tens and digit; more as a whole number.
void appendHours(ClipNames& clips, std::int64_t hours) {
    // 100 hours gives "1","hundred","and"; hour counts of five digits or more add no number clip.
    if (hours < 100) {
        appendBelowHundred(clips, hours);
    } else {
        appendWholePart(clips, hours, std::to_string(hours).size());
    }
}

ClipNames durationClips(double value, int unit, Reading reading) {
    ClipNames clips;
    // Durations are whole seconds; what cannot be one (negative, not a number, beyond any
    // recording) reads as zero rather than as nonsense.
    constexpr double kLongest = 1.0e9;
    // The clamp keeps the conversion within range, and the cast truncates: 90.7 becomes 90
    // seconds, and 0.5 becomes 0.
    const std::int64_t seconds = std::isfinite(value) && value > 0.0
                                     ? static_cast<std::int64_t>(std::min(value, kLongest))
                                     : 0;
    const bool clock = reading == Reading::Clock;

    // Duration 3725 s gives "1","hour","2","minutes","5","second"; as a Clock reading it gives
    // "1","0","2".
    if (seconds >= 3600) {
        const std::int64_t hours = seconds / 3600;
        appendHours(clips, hours);
        if (!clock) clips.push_back(hours == 1 ? "hour" : "hours");
    }
    const std::int64_t belowHour = seconds % 3600;
    if (belowHour >= 60) {
        const std::int64_t minutes = belowHour / 60;
        // The "0" pad is added only when there is at least one minute, so at an exact hour a clock
        // reads the hours alone.
        if (clock && minutes < 10) clips.push_back("0");
        appendBelowHundred(clips, minutes);
        if (!clock) clips.push_back(minutes == 1 ? "minute" : "minutes");
    }
    const std::int64_t rest = seconds % 60;
    // A Duration of 0 to 59 whole seconds reads its seconds here; an input of 0 yields just the
    // pace word, if any, and "space".
    if (!clock && rest >= 1) {
        appendBelowHundred(clips, rest);
        if (reading != Reading::DurationWithoutSecondsWord) clips.push_back("second");
    }
    // Pace units place their unit word after the time.
    if (unit == kMinutesPerMile) clips.push_back("min_per_mile");
    if (unit == kMinutesPerKilometer) clips.push_back("min_per_km");
    clips.push_back(kSpaceClip);
    return clips;
}

}  // namespace

ClipNames actionClips(int code) {
    // Codes outside 0–10 give an empty phrase.
    if (auto action = entryAt(kActions, code)) return {*action};
    return {};
}

ClipNames numberClips(double value, int decimalPlaces, bool& singular) {
    ClipNames clips;
    // There is no clip for a minus sign nor for "not a number": the size is what is spoken.
    if (!std::isfinite(value)) return clips;
    char text[400];
    // The sign is dropped. Two decimal places only when asked for 2, otherwise one; the buffer is
    // large enough for the whole digits of the largest double plus the fraction.
    std::snprintf(text, sizeof text, decimalPlaces == 2 ? "%.02f" : "%.01f", std::fabs(value));
    const std::string formatted(text);
    const auto point = formatted.find('.');
    const std::string whole = formatted.substr(0, point);
    const std::string fraction =
        point == std::string::npos ? std::string() : formatted.substr(point + 1);

    // 12.50 gives "10","2","point","5","0" with singular false; 1.0 gives "1" with singular true;
    // 0.5 gives "0","point","5" with singular true; 12345.6 gives only "point","6" with singular
    // false.
    if (whole.size() <= 4) {
        const std::int64_t number = std::stoll(whole);
        appendWholePart(clips, number, whole.size());
        singular = whole.size() == 1 && number < 2;
    } else {
        singular = false;
    }
    // A fraction made only of zeros is not read.
    if (fraction.find_first_not_of('0') != std::string::npos) {
        clips.push_back("point");
        for (char digit : fraction) clips.push_back(std::string(1, digit));
    }
    return clips;
}

ClipNames statClips(int type, double value, int unit, int decimalPlaces, bool& singular) {
    const auto& table = statistics();
    const auto found = table.find(type);
    // An unknown type has no title and is read as a Number.
    ClipNames clips = found != table.end() ? found->second.title : ClipNames{};
    const Reading reading = found != table.end() ? found->second.reading : Reading::Number;
    // Duration readings return here without a unit word from numberUnits and leave singular
    // untouched.
    if (reading != Reading::Number) {
        const ClipNames duration = durationClips(value, unit, reading);
        clips.insert(clips.end(), duration.begin(), duration.end());
        return clips;
    }
    const ClipNames number = numberClips(value, decimalPlaces, singular);
    clips.insert(clips.end(), number.begin(), number.end());
    appendNumberUnit(clips, unit, singular);
    clips.push_back(kSpaceClip);
    return clips;
}

ClipNames paceIntervalClips(const PaceIntervalAnnouncement& interval, int when, bool& singular) {
    ClipNames clips;
    // An unknown `when` or pace adds nothing.
    if (auto announcement = entryAt(kIntervalWhen, when)) clips.push_back(*announcement);
    if (auto pace = entryAt(kIntervalPace, interval.pace)) clips.push_back(*pace);
    ClipNames length;
    switch (interval.type) {
        case 0:
            // Pace 2, when 1, type 0 and amount 1.5 give
            // "next_interval","medium","distance","1","point","5","0","kilometer","space","space".
            length = statClips(kDistance, interval.amount, kKilometers, 2, singular);
            break;
        case 1:
            length = statClips(kDistance, interval.amount, kMiles, 2, singular);
            break;
        case 2:
            // 90.9 is truncated to 90 and gives "1","minute","30","second","space".
            length =
                statClips(kUntitledDuration, std::trunc(interval.amount), kNoUnit, 0, singular);
            break;
        default:
            // An unknown type gives only the when and pace clips, then one "space".
            break;
    }
    clips.insert(clips.end(), length.begin(), length.end());
    clips.push_back(kSpaceClip);
    return clips;
}

}  // namespace voice
