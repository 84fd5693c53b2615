/*
 * Checks how statistics, durations, actions and interval announcements become ordered lists of
 * clip names, comparing each call of the voice functions with the exact list expected. Each table
 * row gives a type code, a value, a unit code and a decimal count, and expectStat runs statClips
 * on it with a fresh singular flag, reporting the row's label on a mismatch. Numbers are expected
 * in digit groups: tens then digit, with "hundred", "thousand" and "and" words between them, and
 * every phrase ends with the "space" clip. A separate test follows the singular flag that
 * numberClips sets and that statClips passes through unchanged for a duration.
 */
#include "voice/spoken_phrase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using voice::ClipNames;

// One row of a statClips table: the label printed on failure, the raw type, value, unit and
// decimal arguments, and the clip list the call must return.
struct StatCase {
    const char* what;
    int type;
    double value;
    int unit;
    int decimals;
    ClipNames expected;
};

// The flag starts false on every row, and only the returned clips are compared, so whatever
// statClips leaves in it is not checked here.
void expectStat(const StatCase& c) {
    bool singular = false;
    EXPECT_EQ(voice::statClips(c.type, c.value, c.unit, c.decimals, singular), c.expected)
        << c.what;
}

// The rows fix the grouping rules: 45 reads "40","5"; 123.4 reads
// "1","hundred","and","20","3","point","4"; a whole part of five digits gives no number clips but
// keeps its fraction; NaN and infinity give none. Rounding to the given decimals comes first, so
// 9.96 at one decimal reads "10" and takes the plural unit word, while 1.5 miles stays singular.
TEST(SpokenPhraseTest, NumbersReadByDigitGroups) {
    const StatCase cases[] = {
        {"one kilometre", 5, 1.0, 1, 1, {"distance", "1", "kilometer", "space"}},
        {"twelve kilometres", 5, 12.0, 1, 1, {"distance", "12", "kilometers", "space"}},
        {"half a kilometre", 5, 0.5, 1, 1, {"distance", "0", "point", "5", "kilometer", "space"}},
        {"two decimals",
         5,
         12.05,
         1,
         2,
         {"distance", "12", "point", "0", "5", "kilometers", "space"}},
        {"no decimals reads like one", 5, 5.0, 1, 0, {"distance", "5", "kilometers", "space"}},
        {"tens and digit", 1, 45.0, 2, 1, {"average_speed", "40", "5", "km_per_hr", "space"}},
        {"round tens", 4, 20.0, 7, 1, {"current_speed", "20", "mph", "space"}},
        {"three hundred", 2, 300.0, 0, 1, {"calories_burned", "3", "hundred", "and", "space"}},
        {"hundred and one",
         10,
         101.0,
         10,
         1,
         {"climbed", "1", "hundred", "and", "1", "meters", "space"}},
        {"hundred and teen",
         10,
         115.0,
         9,
         1,
         {"climbed", "1", "hundred", "and", "15", "feet", "space"}},
        {"with fraction",
         13,
         123.4,
         2,
         1,
         {"maxspeed", "1", "hundred", "and", "20", "3", "point", "4", "km_per_hr", "space"}},
        {"thousand and fifty",
         2,
         1050.0,
         0,
         1,
         {"calories_burned", "1", "thousand", "and", "50", "space"}},
        {"thousand two hundred fifty",
         2,
         1250.0,
         0,
         1,
         {"calories_burned", "1", "thousand", "2", "hundred", "50", "space"}},
        {"round thousand", 2, 1000.0, 0, 1, {"calories_burned", "1", "thousand", "and", "space"}},
        {"thousand and teen",
         2,
         1013.0,
         0,
         1,
         {"calories_burned", "1", "thousand", "and", "13", "space"}},
        {"thousand one hundred",
         2,
         1100.0,
         0,
         1,
         {"calories_burned", "1", "thousand", "1", "hundred", "space"}},
        {"nine thousand nine hundred ninety nine",
         7,
         9999.0,
         3,
         1,
         {"total_distance", "9", "thousand", "9", "hundred", "90", "9", "miles", "space"}},
        {"five digits are not spoken", 2, 12345.0, 0, 1, {"calories_burned", "space"}},
        {"five digits keep their fraction",
         2,
         12345.5,
         0,
         1,
         {"calories_burned", "point", "5", "space"}},
        {"rounding carries into the whole part",
         5,
         9.96,
         1,
         1,
         {"distance", "10", "kilometers", "space"}},
        {"rounding to two is plural", 5, 1.96, 3, 1, {"distance", "2", "miles", "space"}},
        {"one and a half takes the singular",
         5,
         1.5,
         3,
         1,
         {"distance", "1", "point", "5", "mile", "space"}},
        {"behind by distance",
         17,
         0.35,
         1,
         2,
         {"behind_by", "distance", "0", "point", "3", "5", "kilometer", "space"}},
        {"ahead by distance", 16, 2.0, 3, 2, {"ahead_by", "distance", "2", "miles", "space"}},
        {"pace unit after a number", 5, 3.0, 4, 1, {"distance", "3", "min_per_km", "space"}},
        {"pace per mile after a number", 5, 3.0, 5, 1, {"distance", "3", "min_per_mile", "space"}},
        {"unknown unit adds no word", 5, 3.0, 6, 1, {"distance", "3", "space"}},
        {"unknown type has no title", 42, 7.0, 1, 1, {"7", "kilometers", "space"}},
        {"a negative value is read by its size",
         16,
         -0.5,
         1,
         1,
         {"ahead_by", "distance", "0", "point", "5", "kilometer", "space"}},
        {"not a number reads no number",
         5,
         std::nan(""),
         1,
         1,
         {"distance", "kilometers", "space"}},
        {"infinity reads no number",
         5,
         std::numeric_limits<double>::infinity(),
         0,
         1,
         {"distance", "space"}},
    };
    // EXPECT_EQ is non-fatal, so every row is checked even after one fails, and each failure names
    // its row through its label.
    for (const auto& c : cases) expectStat(c);
}

// Durations are read as whole seconds split into hours, minutes and seconds, and in every row here
// the seconds word is "second", even after 2 or 30. Pace types add their pace unit after the time,
// the clock type reads only hours and minutes (7:05 gives "7","0","5"), and the countdown reads
// with no title and no seconds word. Zero, negative and NaN values all read as just the title and
// the pause.
TEST(SpokenPhraseTest, DurationsClockAndCountdown) {
    const StatCase cases[] = {
        {"hours past twenty",
         6,
         25 * 3600 + 3 * 60 + 1,
         0,
         0,
         {"elapsed_time", "20", "5", "hours", "3", "minutes", "1", "second", "space"}},
        {"pace per kilometre",
         0,
         330.0,
         4,
         0,
         {"average_pace", "5", "minutes", "30", "second", "min_per_km", "space"}},
        {"pace per mile",
         3,
         330.0,
         5,
         0,
         {"current_pace", "5", "minutes", "30", "second", "min_per_mile", "space"}},
        {"distance units add no word",
         12,
         330.0,
         1,
         0,
         {"maxpace", "5", "minutes", "30", "second", "space"}},
        {"zero", 8, 0.0, 0, 0, {"total_time", "space"}},
        {"one hour", 8, 3600.0, 0, 0, {"total_time", "1", "hour", "space"}},
        {"singular words",
         8,
         3661.0,
         0,
         0,
         {"total_time", "1", "hour", "1", "minute", "1", "second", "space"}},
        {"plural words",
         8,
         7322.0,
         0,
         0,
         {"total_time", "2", "hours", "2", "minutes", "2", "second", "space"}},
        {"fractions are dropped", 6, 59.9, 0, 0, {"elapsed_time", "50", "9", "second", "space"}},
        {"teen minutes and round tens of seconds",
         6,
         17 * 60 + 40,
         0,
         0,
         {"elapsed_time", "17", "minutes", "40", "second", "space"}},
        {"untitled duration", 9, 90.0, 0, 0, {"1", "minute", "30", "second", "space"}},
        {"ahead by time",
         14,
         65.0,
         0,
         0,
         {"ahead_by", "time", "1", "minute", "5", "second", "space"}},
        {"behind by time", 15, 2.0, 0, 0, {"behind_by", "time", "2", "second", "space"}},
        {"countdown", 18, 15.0, 0, 0, {"15", "space"}},
        {"countdown over a minute", 18, 75.0, 0, 0, {"1", "minute", "15", "space"}},
        {"clock", 11, 7 * 3600 + 5 * 60, 0, 0, {"clock", "7", "0", "5", "space"}},
        {"clock one o'clock", 11, 3600.0, 0, 0, {"clock", "1", "space"}},
        {"clock afternoon", 11, 12 * 3600 + 30 * 60, 0, 0, {"clock", "12", "30", "space"}},
        {"clock drops seconds",
         11,
         23 * 3600 + 59 * 60 + 59,
         0,
         0,
         {"clock", "20", "3", "50", "9", "space"}},
        {"clock at midnight", 11, 0.0, 0, 0, {"clock", "space"}},
        {"a hundred hours and more",
         8,
         125 * 3600.0,
         0,
         0,
         {"total_time", "1", "hundred", "and", "20", "5", "hours", "space"}},
        {"negative reads as zero", 6, -30.0, 0, 0, {"elapsed_time", "space"}},
        {"not a number reads as zero", 6, std::nan(""), 0, 0, {"elapsed_time", "space"}},
    };
    for (const auto& c : cases) expectStat(c);
}

TEST(SpokenPhraseTest, SingularFollowsTheLastNumberOnly) {
    // The value and decimals passed to numberClips, the flag before the call, and the flag
    // expected after it.
    struct Case {
        double value;
        int decimals;
        bool before;
        bool after;
    } const cases[] = {
        {1.0, 1, false, true}, {0.0, 1, false, true},  {1.9, 1, false, true},
        {2.0, 1, true, false}, {12.0, 1, true, false}, {12345.0, 1, true, false},
    };
    for (const auto& c : cases) {
        bool singular = c.before;
        voice::numberClips(c.value, c.decimals, singular);
        EXPECT_EQ(singular, c.after) << c.value;
    }
    // The flag starts true so that a duration passing it through unchanged can be told apart from
    // one that resets it.
    bool singular = true;
    voice::statClips(voice::kElapsedTime, 300.0, 0, 0, singular);
    EXPECT_TRUE(singular) << "a duration leaves the flag as it was";
}

// Codes 0 to 10 each map to one clip, in the order of the expected array; the codes just outside
// that range, -1 and 11, give an empty list.
TEST(SpokenPhraseTest, Actions) {
    const char* expected[] = {"activity_completed", "activity_paused",  "activity_resumed",
                              "activity_started",   "activity_stopped", "completed",
                              "gps_loc_found",      "gps_loc_lost",     "warmup",
                              "cooldown",           "workout_summary"};
    for (int code = 0; code <= 10; ++code)
        EXPECT_EQ(voice::actionClips(code), ClipNames{expected[code]}) << code;
    EXPECT_TRUE(voice::actionClips(-1).empty());
    EXPECT_TRUE(voice::actionClips(11).empty());
}

// In these rows an announcement reads its position clip (chosen by `when`), a pace word and then
// the amount, followed by two pause clips: one closing the amount and one closing the
// announcement. The first field picks the pace word, and the second picks whether the amount is
// read as kilometres, miles or a time. So 1.5 km is read with two decimals, and 90.7 seconds drops
// its fraction to one minute thirty. Unknown codes leave only a single pause.
TEST(SpokenPhraseTest, IntervalAnnouncements) {
    struct Case {
        const char* what;
        voice::PaceIntervalAnnouncement interval;
        int when;
        ClipNames expected;
    } const cases[] = {
        {"first, kilometres",
         {3, 0, 1.5},
         0,
         {"first_interval", "fast", "distance", "1", "point", "5", "0", "kilometer", "space",
          "space"}},
        {"next, miles",
         {1, 1, 2.0},
         1,
         {"next_interval", "slow", "distance", "2", "miles", "space", "space"}},
        {"final, seconds",
         {0, 2, 90.7},
         2,
         {"final_interval", "stop", "1", "minute", "30", "second", "space", "space"}},
        {"medium", {2, 2, 30.0}, 1, {"next_interval", "medium", "30", "second", "space", "space"}},
        {"unknown codes say only the pause", {9, 7, 5.0}, 3, {"space"}},
    };
    for (const auto& c : cases) {
        bool singular = false;
        EXPECT_EQ(voice::paceIntervalClips(c.interval, c.when, singular), c.expected) << c.what;
    }
}

}  // namespace
