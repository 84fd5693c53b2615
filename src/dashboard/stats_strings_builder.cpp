/*
 * Turns a stat reference and its raw value into SMStatsStrings. A table indexed by reference gives
 * each stat's key, number format and unit suffix. Each getStatsStringWithStatRef overload picks
 * the value for a reference from one kind of metrics source and passes it to the float overload.
 * That overload builds the localisation keys for the label and unit from templates and formats the
 * value. Unit suffixes are read from the preferences and cached for kUnitSuffixLifetime, and a
 * reference that a source does not carry is shown as 0.
 */
#include "dashboard/stats_strings_builder.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <optional>

#include "data/pace_interval.h"
#include "data/unit.h"
#include "platform/environment.h"
#include "platform/text_template.h"
#include "stats/custom_goal_real_time_stats.h"
#include "stats/general_real_time_metrics.h"
#include "stats/interval_training_real_time_stats.h"
#include "stats/race_against_real_time_stats.h"
#include "stats/unit_factors.h"

namespace {

// kWholeNumber is split by reference later, in formatStatForStatRef.
enum class Format { kDuration, kDistance, kWholeNumber, kSpeed, kPace };
enum class UnitSuffix { kNone, kDistance, kAltitude };

struct StatDescription {
    const char* key;
    Format format;
    UnitSuffix suffix;
};

// describe indexes this table by reference, so the entries must follow the reference numbering.
// The array is sized kStatRefCount, so more entries than that fail to compile.
constexpr std::array<StatDescription, SMStatsStringsBuilder::kStatRefCount> kStats{{
    {"statTotalElapsedTime", Format::kDuration, UnitSuffix::kNone},
    {"statDistance", Format::kDistance, UnitSuffix::kDistance},
    {"statCaloriesBurned", Format::kWholeNumber, UnitSuffix::kNone},
    {"statCurrentSpeed", Format::kSpeed, UnitSuffix::kDistance},
    {"statMaxSpeed", Format::kSpeed, UnitSuffix::kDistance},
    {"statAverageSpeed", Format::kSpeed, UnitSuffix::kDistance},
    {"statCurrentPace", Format::kPace, UnitSuffix::kDistance},
    {"statMaxPace", Format::kPace, UnitSuffix::kDistance},
    {"statAveragePace", Format::kPace, UnitSuffix::kDistance},
    {"statClimbed", Format::kWholeNumber, UnitSuffix::kAltitude},
    {"statGoalDistanceRemaining", Format::kDistance, UnitSuffix::kDistance},
    {"statGoalDistanceCompleted", Format::kDistance, UnitSuffix::kDistance},
    {"statGoalDistanceTarget", Format::kDistance, UnitSuffix::kDistance},
    {"statGoalTimeRemaining", Format::kDuration, UnitSuffix::kNone},
    {"statGoalTimeCompleted", Format::kDuration, UnitSuffix::kNone},
    {"statGoalTimeTarget", Format::kDuration, UnitSuffix::kNone},
    {"statLastMinuteAvgPace", Format::kPace, UnitSuffix::kDistance},
    {"statLastMinuteAvgSpeed", Format::kSpeed, UnitSuffix::kDistance},
    {"statIntervalTimeToNext", Format::kDuration, UnitSuffix::kNone},
    {"statIntervalDistanceToNext", Format::kDistance, UnitSuffix::kDistance},
    {"statIntervalDistanceKm", Format::kDistance, UnitSuffix::kNone},
    {"statIntervalDistanceMiles", Format::kDistance, UnitSuffix::kNone},
    {"statIntervalTime", Format::kDuration, UnitSuffix::kNone},
    {"statGhostAheadByDistance", Format::kDistance, UnitSuffix::kDistance},
    {"statGhostAheadByTime", Format::kDuration, UnitSuffix::kNone},
    {"statCountDownTime", Format::kDuration, UnitSuffix::kNone},
    {"statSteps", Format::kWholeNumber, UnitSuffix::kNone},
}};

const StatDescription* describe(int ref) {
    // A negative or too-large reference gives no description, and each caller turns that into
    // empty strings.
    if (ref < 0 || ref >= SMStatsStringsBuilder::kStatRefCount) return nullptr;
    return &kStats[static_cast<std::size_t>(ref)];
}

// The unit suffixes as last read from the preferences, and when.
struct UnitSuffixCache {
    std::optional<platform::Date> readAt;
    std::string distance;
    std::string altitude;
};

UnitSuffixCache& unitSuffixCache() {
    // Built once on first use and never freed. The reset hook empties the cache, and the empty
    // readAt then forces a fresh read.
    static auto* shared = [] {
        auto* made = new UnitSuffixCache;
        platform::Environment::addResetHook([made] { *made = UnitSuffixCache{}; });
        return made;
    }();
    return *shared;
}

const UnitSuffixCache& currentUnitSuffixes() {
    auto& cache = unitSuffixCache();
    const auto now = platform::env().clock->now();
    // Re-read when the cache has never been read or is at least kUnitSuffixLifetime old.
    if (!cache.readAt ||
        now.timeIntervalSinceDate(*cache.readAt) >= SMStatsStringsBuilder::kUnitSuffixLifetime) {
        cache.readAt = now;
        // Any distance unit other than kilometres gives ".mi", and any altitude unit other than
        // feet gives ".m".
        cache.distance = SMUnit::getCurrentDistanceUnit() == stats::kKilometreUnit ? ".km" : ".mi";
        cache.altitude = SMUnit::getCurrentAltitudeUnit() == stats::kFeetUnit ? ".ft" : ".m";
    }
    return cache;
}

std::string formatted(const char* format, double value) {
    char text[64];
    // Output longer than 63 characters is cut off, and the buffer always ends with a terminator.
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The interval type whose amount reference `ref` shows; none for other references.
std::optional<std::int64_t> intervalTypeForStatRef(int ref) {
    switch (ref) {
        case SMStatsStringsBuilder::kStatIntervalDistanceKm:
            return SMPaceInterval::kKilometreInterval;
        case SMStatsStringsBuilder::kStatIntervalDistanceMiles:
            return SMPaceInterval::kMileInterval;
        case SMStatsStringsBuilder::kStatIntervalTime:
            return SMPaceInterval::kTimedInterval;
        default:
            return std::nullopt;
    }
}

}  // namespace

std::string SMStatsStringsBuilder::keyforStatRef(int ref) {
    const auto* stat = describe(ref);
    return stat ? stat->key : "";
}

std::string SMStatsStringsBuilder::unitKeyforStatRef(int ref) {
    const auto* stat = describe(ref);
    if (!stat) return "";
    switch (stat->suffix) {
        case UnitSuffix::kDistance:
            return currentUnitSuffixes().distance;
        case UnitSuffix::kAltitude:
            return currentUnitSuffixes().altitude;
        case UnitSuffix::kNone:
            break;
    }
    return "";
}

std::string SMStatsStringsBuilder::formatAsDistance(double value) {
    // Two decimals: 5.236 becomes "5.24".
    return formatted("%.02f", value);
}

std::string SMStatsStringsBuilder::formatAsSpeedVariant(double value) {
    // One decimal: 12.46 becomes "12.5".
    return formatted("%.01f", value);
}

std::string SMStatsStringsBuilder::formatAsClimbed(double value) {
    // A precision of 0 rounds to a whole number, so 12.6 becomes "13"; the 0 flag has no effect
    // without a width.
    return formatted("%0.f", value);
}

std::string SMStatsStringsBuilder::formatAsCalories(double value) {
    return formatted("%0.f", value);
}

std::string SMStatsStringsBuilder::formatAsSteps(double value) {
    return formatted("%0.f", value);
}

std::string SMStatsStringsBuilder::formatAsDuration(double seconds) {
    // Values at or below -1 are shown as a minus sign followed by the formatted magnitude, so -65
    // formats 65. Values between -1 and 0 are passed through unchanged.
    if (seconds <= -1) return "-" + SMUnit::formatNSTimeIntervalAsNSString(-seconds);
    return SMUnit::formatNSTimeIntervalAsNSString(seconds);
}

std::string SMStatsStringsBuilder::formatAsPace(double secondsPerUnit) {
    // A pace at or above kInfinitePace shows fixed text instead of a duration.
    if (secondsPerUnit >= kInfinitePace) return kInfinitePaceText;
    return formatAsDuration(secondsPerUnit);
}

std::string SMStatsStringsBuilder::formatStatForStatRef(int ref, double value) {
    const auto* stat = describe(ref);
    if (!stat) return "";
    switch (stat->format) {
        case Format::kDuration:
            return formatAsDuration(value);
        case Format::kDistance:
            return formatAsDistance(value);
        case Format::kSpeed:
            return formatAsSpeedVariant(value);
        case Format::kPace:
            return formatAsPace(value);
        case Format::kWholeNumber:
            break;
    }
    // The three whole-number stats share one format through separate functions; any kWholeNumber
    // reference other than climbed or steps uses the calories path.
    if (ref == kStatClimbed) return formatAsClimbed(value);
    if (ref == kStatSteps) return formatAsSteps(value);
    return formatAsCalories(value);
}

SMStatsStrings SMStatsStringsBuilder::getStatsStringWithStatRef(int ref, float statvalue) {
    const std::string key = keyforStatRef(ref);
    // An unknown reference gives all-empty strings and so an empty fullString.
    if (key.empty()) return SMStatsStrings(ref, "", "", "", "");
    const std::string unitKey =
        platform::fillTemplate(platform::fillTemplate(kUnitKeyFormat, key), unitKeyforStatRef(ref));
    return SMStatsStrings(ref, key,
                          platform::localizedString(platform::fillTemplate(kLabelKeyFormat, key)),
                          formatStatForStatRef(ref, statvalue), platform::localizedString(unitKey));
}

SMStatsStrings SMStatsStringsBuilder::getStatsStringWithStatRef(
    int ref, const SMGeneralRealTimeMetrics& metrics) {
    // A reference this source does not carry keeps 0 and is still formatted and labelled.
    float value = 0;
    switch (ref) {
        case kStatTotalElapsedTime:
            // Float holds whole seconds exactly up to 2^24, well beyond a recording's length.
            value = static_cast<float>(metrics.statTotalElapsedTime());
            break;
        case kStatDistance:
            value = metrics.statDistance();
            break;
        case kStatCaloriesBurned:
            value = metrics.statCaloriesBurned();
            break;
        case kStatCurrentSpeed:
            value = metrics.statCurrentSpeed();
            break;
        case kStatMaxSpeed:
            value = metrics.statMaxSpeed();
            break;
        case kStatAverageSpeed:
            value = metrics.statAverageSpeed();
            break;
        case kStatCurrentPace:
            value = metrics.statCurrentPace();
            break;
        case kStatMaxPace:
            value = metrics.statMaxPace();
            break;
        case kStatAveragePace:
            value = metrics.statAveragePace();
            break;
        case kStatClimbed:
            value = metrics.statClimbed();
            break;
        case kStatLastMinuteAvgPace:
            value = metrics.statLastMinuteAvgPace();
            break;
        case kStatLastMinuteAvgSpeed:
            value = metrics.statLastMinuteAvgSpeed();
            break;
        case kStatCountDownTime:
            value = static_cast<float>(metrics.statCountDownTime());
            break;
        case kStatSteps:
            value = static_cast<float>(metrics.statSteps());
            break;
        default:
            break;
    }
    return getStatsStringWithStatRef(ref, value);
}

SMStatsStrings SMStatsStringsBuilder::getStatsStringWithStatRef(
    int ref, const SMCustomGoalRealTimeStats& goalMetrics) {
    const float distance = goalMetrics.targetDistance();
    const float time = goalMetrics.targetTime();
    const float percentage = goalMetrics.percentageComplete();
    float value = 0;
    switch (ref) {
        case kStatGoalDistanceRemaining:
            // Example: a target of 10 at 25 percent gives 7.5 remaining and 2.5 completed; the
            // time cases work the same way.
            value = distance - distance * percentage / 100;
            break;
        case kStatGoalDistanceCompleted:
            value = distance / 100 * percentage;
            break;
        case kStatGoalDistanceTarget:
            value = distance;
            break;
        case kStatGoalTimeRemaining:
            value = time - time * percentage / 100;
            break;
        case kStatGoalTimeCompleted:
            value = time / 100 * percentage;
            break;
        case kStatGoalTimeTarget:
            value = time;
            break;
        default:
            break;
    }
    return getStatsStringWithStatRef(ref, value);
}

SMStatsStrings SMStatsStringsBuilder::getStatsStringWithStatRef(
    int ref, const SMIntervalTrainingRealTimeStats& intervalMetrics) {
    float value = 0;
    // Only these two references read the interval stats; all others stay 0.
    if (ref == kStatIntervalTimeToNext)
        value = static_cast<float>(intervalMetrics.timeToNextInterval());
    if (ref == kStatIntervalDistanceToNext) value = intervalMetrics.distanceToNextInterval();
    return getStatsStringWithStatRef(ref, value);
}

SMStatsStrings SMStatsStringsBuilder::getStatsStringWithStatRef(
    int ref, const std::shared_ptr<SMPaceInterval>& paceInterval) {
    float value = 0;
    const auto intervalType = intervalTypeForStatRef(ref);
    // A value is shown only when the interval's type matches the reference. A mile reference with
    // a kilometre interval shows 0, as do a null interval and a missing amount.
    if (paceInterval && intervalType && paceInterval->type() == *intervalType) {
        value = static_cast<float>(paceInterval->amount().value_or(0));
    }
    return getStatsStringWithStatRef(ref, value);
}

SMStatsStrings SMStatsStringsBuilder::getStatsStringWithStatRef(
    int ref, const SMRaceAgainstRealTimeStats& raceMetrics) {
    float value = 0;
    // Only the two ghost references read the race stats; other references are formatted as 0.
    if (ref == kStatGhostAheadByDistance) value = raceMetrics.aheadByDistance();
    if (ref == kStatGhostAheadByTime) value = static_cast<float>(raceMetrics.aheadByTime());
    return getStatsStringWithStatRef(ref, value);
}
