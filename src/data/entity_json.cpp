/*
 * Converts managed records to and from JSON dictionaries, driven by one table of forms indexed by
 * entity kind. Each form gives the kind's type code, whether the full form carries the type and
 * deleted members, and its members with how each is encoded. proxyForJson writes the three
 * identity members, then type and deleted as the form allows, then every member;
 * entityProxyForJson writes only identity, type, deleted and, for activities, the sub-object
 * count. updateWithDictionary reads the same members back and checks all of them before it changes
 * anything, then applies the values, the photo file and the password. Dates travel as UTC text
 * through formatJsonDate and parseJsonDate, held to years 0000 to 9999 so that anything read can
 * be written again.
 */
#include "data/entity_json.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <regex>
#include <utility>
#include <vector>

#include "data/activity.h"
#include "data/activity_type.h"
#include "data/custom_goal.h"
#include "data/gps_data.h"
#include "data/interval_training.h"
#include "data/managed_object.h"
#include "data/pace_interval.h"
#include "data/password_cipher.h"
#include "data/photo.h"
#include "data/preferences.h"
#include "data/profile.h"
#include "data/race_against.h"
#include "data/splits.h"
#include "data/timed_segment.h"
#include "data/workout.h"
#include "platform/crypto.h"

namespace data {

namespace {

using nlohmann::json;

// How a member carries its attribute.
enum class Encoding {
    Attribute,        // by the attribute's kind
    Owner,            // the uuid of the record a to-one attribute names; not read back
    WholeSeconds,     // a real written truncated to whole seconds
    Milliseconds,     // a date as whole milliseconds since 1970
    PhotoFile,        // the photo file's bytes as Base64
    TrackUuid,        // the uuid of the race's track; read back into the attribute of that name
    SubObjectCount,   // written only
    ProfilePassword,  // the clear text of the sealed password
};

// One JSON key and the attribute index it maps to; for the SubObjectCount member the index is 0
// and its attribute value is never read or written.
struct Member {
    const char* key;
    std::size_t attribute;
    Encoding encoding = Encoding::Attribute;
};

// A kind's JSON form; without a typeCode the kind has no form, and proxies and updates refuse it.
// fullFormHasType matters only to proxyForJson, while hasDeleted governs both proxyForJson and
// updateWithDictionary.
struct Form {
    std::optional<int> typeCode;
    bool fullFormHasType;
    bool hasDeleted;
    std::vector<Member> members;
};

constexpr const char* kTypeMember = "type";
constexpr const char* kDeletedMember = "deleted";
constexpr const char* kSubObjectCountMember = "subobjectcount";
// Written and read first in every form, before type, deleted and the kind's own members.
constexpr const Member kIdentityMembers[] = {
    {"uuid", kUuid}, {"lastUpdatedTime", kLastUpdatedTime}, {"createdTime", kCreatedTime}};

// The table is built on the first call, and C++ runs that static initialiser once even with
// concurrent first calls. Kinds not filled in keep a default Form whose empty typeCode means they
// have no JSON form.
const Form& formOf(EntityKind kind) {
    static const std::vector<Form> forms = [] {
        std::vector<Form> all(kEntityCount);
        auto at = [&](EntityKind entity) -> Form& { return all[static_cast<std::size_t>(entity)]; };
        at(EntityKind::Profile) = {1,
                                   true,
                                   true,
                                   {{"label", SMProfile::kLabel},
                                    {"sex", SMProfile::kSex},
                                    {"weight", SMProfile::kWeight},
                                    {"password", SMProfile::kPassword, Encoding::ProfilePassword},
                                    {"height", SMProfile::kHeight},
                                    {"email", SMProfile::kEmail}}};
        at(EntityKind::Preferences) = {
            2,
            false,
            true,
            {{"name", SMPreferences::kName},
             {"profileUuid", SMPreferences::kParentProfile, Encoding::Owner},
             {"value", SMPreferences::kValue}}};
        at(EntityKind::ActivityType) = {
            3,
            false,
            true,
            {{"label", SMActivityType::kLabel},
             {"profileUuid", SMActivityType::kParentProfile, Encoding::Owner}}};
        at(EntityKind::TimedSegment) = {
            4,
            true,
            true,
            {{"endTime", SMTimedSegment::kEndTime},
             {"startTime", SMTimedSegment::kStartTime},
             {"state", SMTimedSegment::kState},
             {"activityUuid", SMTimedSegment::kActivity, Encoding::Owner}}};
        // duration is written truncated to whole seconds but read back as a plain number;
        // subobjectcount is written only, so a dictionary's value for it is ignored.
        at(EntityKind::Activity) = {
            5,
            true,
            true,
            {{"kmDistance", SMActivity::kKmDistance},
             {"duration", SMActivity::kDuration, Encoding::WholeSeconds},
             {"metersClimbed", SMActivity::kMetersClimbed},
             {"endTime", SMActivity::kEndTime},
             {"avgPace", SMActivity::kAvgPace},
             {"state", SMActivity::kState},
             {"manual", SMActivity::kManual},
             {"burned", SMActivity::kBurned},
             {"startTime", SMActivity::kStartTime},
             {"label", SMActivity::kLabel},
             {"share", SMActivity::kShare},
             {"steps", SMActivity::kSteps},
             {"activitytypeUuid", SMActivity::kActivityType, Encoding::Owner},
             {"profileUuid", SMActivity::kParentProfile, Encoding::Owner},
             {"workoutUuid", SMActivity::kWorkout, Encoding::Owner},
             {kSubObjectCountMember, 0, Encoding::SubObjectCount}}};
        at(EntityKind::GPSData) = {
            6,
            true,
            true,
            {{"longitude", SMGPSData::kLongitude},
             {"latitude", SMGPSData::kLatitude},
             {"verticalAccuracy", SMGPSData::kVerticalAccuracy},
             {"timecaptured", SMGPSData::kTimecaptured, Encoding::Milliseconds},
             {"altitude", SMGPSData::kAltitude},
             {"horizontalAccuracy", SMGPSData::kHorizontalAccuracy},
             {"activityUuid", SMGPSData::kActivity, Encoding::Owner},
             {"timedSegmentUuid", SMGPSData::kTimedSegment, Encoding::Owner}}};
        // Workouts, interval trainings, goals, races and pace intervals have hasDeleted false, so
        // their full form neither writes nor reads a deleted member.
        at(EntityKind::Workout) = {7,
                                   true,
                                   false,
                                   {{"label", SMWorkout::kLabel},
                                    {"workoutType", SMWorkout::kType},
                                    {"profileUuid", SMWorkout::kParentProfile, Encoding::Owner}}};
        at(EntityKind::Splits) = {8,
                                  true,
                                  true,
                                  {{"distance", SMSplits::kDistance},
                                   {"duration", SMSplits::kDuration},
                                   {"distanceUnit", SMSplits::kDistanceUnit},
                                   {"activityUuid", SMSplits::kParentActivity, Encoding::Owner},
                                   {"gpsdataUuid", SMSplits::kGPSData, Encoding::Owner}}};
        at(EntityKind::Photo) = {9,
                                 true,
                                 true,
                                 {{"data", SMPhoto::kData, Encoding::PhotoFile},
                                  {"orient", SMPhoto::kOrient},
                                  {"gpsdataUuid", SMPhoto::kLocation, Encoding::Owner},
                                  {"activityUuid", SMPhoto::kParentActivity, Encoding::Owner}}};
        at(EntityKind::IntervalTraining) = {
            10,
            true,
            false,
            {{"repeatFreq", SMIntervalTraining::kRepeatFreq},
             {"cooldownTime", SMIntervalTraining::kCooldownTime},
             {"workoutUuid", SMIntervalTraining::kParentWorkout, Encoding::Owner},
             {"warmupTime", SMIntervalTraining::kWarmuptime}}};
        at(EntityKind::CustomGoal) = {
            11,
            true,
            false,
            {{"goalType", SMCustomGoal::kType},
             {"value", SMCustomGoal::kValue},
             {"workoutUuid", SMCustomGoal::kParentWorkout, Encoding::Owner}}};
        // track_activityUuid is written from the related track's uuid when there is one, else from
        // this attribute, and it is read back only into this attribute.
        at(EntityKind::RaceAgainst) = {
            12,
            true,
            false,
            {{"goalAheadSeconds", SMRaceAgainst::kGoalAheadSeconds},
             {"track_activityUuid", SMRaceAgainst::kTrack_activityUuid, Encoding::TrackUuid},
             {"workoutUuid", SMRaceAgainst::kParentWorkout, Encoding::Owner}}};
        at(EntityKind::PaceInterval) = {
            13,
            true,
            false,
            {{"amount", SMPaceInterval::kAmount},
             {"pace", SMPaceInterval::kPace},
             {"paceType", SMPaceInterval::kType},
             {"rowOrder", SMPaceInterval::kRowOrder},
             {"intervaltrainingUuid", SMPaceInterval::kParentIntervalTraining, Encoding::Owner}}};
        return all;
    }();
    return forms[static_cast<std::size_t>(kind)];
}

// Past this, whole milliseconds no longer fit the calendar arithmetic or a four-digit year.
constexpr double kLatestWritableSeconds = 253402300799.999;  // 9999-12-31T23:59:59.999Z
constexpr double kEarliestWritableSeconds = -62167219200.0;  // 0000-01-01T00:00:00.000Z

// Rounds half away from zero, as llround does. The negated range test also turns NaN away, since
// every comparison with NaN is false; for example, 1.5 seconds gives 1500.
std::optional<std::int64_t> wholeMilliseconds(platform::Date date) {
    const double seconds = date.timeIntervalSince1970();
    if (!(seconds >= kEarliestWritableSeconds && seconds <= kLatestWritableSeconds))
        return std::nullopt;
    return std::llround(seconds * 1000.0);
}

// A number of milliseconds since 1970 as seconds; nothing for a time that could be taken in
// but never written out again.
std::optional<double> writableSecondsOf(const json& milliseconds) {
    // The 9.2e18 bound keeps the value inside the int64 range before conversion and rejects NaN
    // and infinities. Integer JSON is taken as is and a real is rounded: 1500.6 becomes 1501
    // milliseconds, or 1.501 seconds, which is then checked against the writable range.
    if (!milliseconds.is_number() || !(std::fabs(milliseconds.get<double>()) < 9.2e18))
        return std::nullopt;
    const auto whole = milliseconds.is_number_integer() ? milliseconds.get<std::int64_t>()
                                                        : std::llround(milliseconds.get<double>());
    const double seconds = static_cast<double>(whole) / 1000.0;
    if (!wholeMilliseconds(platform::Date(seconds))) return std::nullopt;
    return seconds;
}

// Reals that hold a whole number are written without a decimal point, as integers are.
std::optional<json> numberValue(double number) {
    if (!std::isfinite(number)) return std::nullopt;
    // Below 2^53 every whole double converts to int64 exactly; at or past that limit the value
    // stays a real. For example, 3.0 is written as 3, 3.5 stays 3.5, and 1e16 stays a real; NaN
    // and infinities give nothing, which callers write as null.
    constexpr double kExactIntegerLimit = 9007199254740992.0;  // 2^53
    if (std::trunc(number) == number && std::fabs(number) < kExactIntegerLimit) {
        return json(static_cast<std::int64_t>(number));
    }
    return json(number);
}

// Gives nothing for a null value or for one whose stored alternative does not match the attribute
// type, so the member becomes JSON null. Booleans are written as true for any nonzero integer,
// to-one values write their stored integer, and dates go through formatJsonDate.
std::optional<json> attributeJson(AttributeType type, const Value& value) {
    if (isNull(value)) return std::nullopt;
    switch (type) {
        case AttributeType::String:
        case AttributeType::Bytes:
            if (const auto* text = std::get_if<std::string>(&value)) return json(*text);
            return std::nullopt;
        case AttributeType::Integer:
        case AttributeType::ToOne:
            if (const auto* integer = std::get_if<std::int64_t>(&value)) return json(*integer);
            return std::nullopt;
        case AttributeType::Boolean:
            if (const auto* integer = std::get_if<std::int64_t>(&value)) return json(*integer != 0);
            return std::nullopt;
        case AttributeType::Double:
            if (const auto* real = std::get_if<double>(&value)) return numberValue(*real);
            return std::nullopt;
        case AttributeType::Date:
            if (const auto* real = std::get_if<double>(&value)) {
                if (auto text = formatJsonDate(platform::Date(*real))) return json(*text);
            }
            return std::nullopt;
    }
    return std::nullopt;
}

// A member's value for an error message: bad text is replaced, long values are cut short.
std::string describe(const json& member) {
    constexpr std::size_t kLongest = 60;
    // A compact dump that replaces invalid UTF-8 instead of throwing and keeps non-ASCII
    // characters as they are; a string's dump includes its quotes. For example, an 80-character
    // dump becomes its first 60 characters plus "...".
    std::string text = member.dump(-1, ' ', false, json::error_handler_t::replace);
    if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
    return text;
}

// The attribute value a member stands for, or the reason it cannot be read.
std::optional<Value> attributeValue(AttributeType type, const json& member, std::string& why) {
    // JSON null, including a member missing from the dictionary, becomes an empty Value, which
    // clears the attribute.
    if (member.is_null()) return Value();
    switch (type) {
        case AttributeType::String:
        case AttributeType::Bytes:
            if (member.is_string()) return Value(member.get<std::string>());
            why = "is not text";
            return std::nullopt;
        case AttributeType::Integer:
        case AttributeType::Boolean:
            // A boolean becomes 0 or 1. A real within the int64 range is accepted for an integer
            // or boolean attribute but is kept as a double Value, not rounded.
            if (member.is_boolean()) return Value(std::int64_t{member.get<bool>() ? 1 : 0});
            if (member.is_number_integer()) return Value(member.get<std::int64_t>());
            if (member.is_number_float() && std::fabs(member.get<double>()) < 9.2e18)
                return Value(member.get<double>());
            why = "is not a whole number";
            return std::nullopt;
        case AttributeType::Double:
            if (member.is_number()) return Value(member.get<double>());
            why = "is not a number";
            return std::nullopt;
        case AttributeType::Date:
            // Only text that parseJsonDate accepts is taken; a JSON number is refused for a date
            // attribute.
            if (member.is_string()) {
                if (auto date = parseJsonDate(member.get<std::string>()))
                    return Value(date->timeIntervalSince1970());
            }
            why = "is not a date";
            return std::nullopt;
        // To-one attributes have no readable form here, so they fall through to the "cannot be
        // read" failure.
        case AttributeType::ToOne:
            break;
    }
    why = "cannot be read";
    return std::nullopt;
}

// The uuid a form read into `values` gives the record (empty when it gives none).
std::optional<std::string> uuidIn(const std::vector<std::pair<std::size_t, Value>>& values) {
    // Returns the first uuid entry's text, or an empty string when that entry is not text, as with
    // a null uuid; it returns nothing when the values hold no uuid entry.
    for (const auto& [attribute, value] : values) {
        if (attribute != kUuid) continue;
        const auto* text = std::get_if<std::string>(&value);
        return text ? *text : std::string();
    }
    return std::nullopt;
}

}  // namespace

std::optional<int> jsonTypeCode(EntityKind kind) {
    return formOf(kind).typeCode;
}

std::optional<std::string> formatJsonDate(platform::Date date) {
    using namespace std::chrono;
    // Rounds to whole milliseconds, then floors to the day, so a time before 1970 falls on the
    // previous day with a positive time of day. For example, -0.5 seconds is -500 ms, which floors
    // to 1969-12-31 and leaves 23:59:59.500, giving "1969-12-31T23:59:59.500Z".
    const auto milliseconds = wholeMilliseconds(date);
    if (!milliseconds) return std::nullopt;
    const sys_time<std::chrono::milliseconds> time{std::chrono::milliseconds(*milliseconds)};
    const auto day = floor<days>(time);
    const year_month_day calendarDay(day);
    const hh_mm_ss timeOfDay(time - day);
    // The longest text, a four-digit year with milliseconds, is 24 characters plus the terminator.
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ",
                  static_cast<int>(calendarDay.year()), static_cast<unsigned>(calendarDay.month()),
                  static_cast<unsigned>(calendarDay.day()),
                  static_cast<int>(timeOfDay.hours().count()),
                  static_cast<int>(timeOfDay.minutes().count()),
                  static_cast<int>(timeOfDay.seconds().count()),
                  static_cast<int>(timeOfDay.subseconds().count()));
    return std::string(text);
}

std::optional<platform::Date> parseJsonDate(const std::string& text) {
    // Groups 1 to 6 hold the date and time, 7 the optional fraction of up to nine digits, 8 the
    // whole zone, 9 its sign, and 10 and 11 its hours and minutes.
    static const std::regex pattern(
        R"((\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(?:\.(\d{1,9}))?(Z|([+-])(\d{2}):?(\d{2})))");
    std::smatch match;
    if (!std::regex_match(text, match, pattern)) return std::nullopt;
    // Called only on groups the pattern matched as digits.
    auto number = [&](int group) { return std::stoi(match[group].str()); };
    using namespace std::chrono;
    const year_month_day calendarDay{year(number(1)), month(static_cast<unsigned>(number(2))),
                                     day(static_cast<unsigned>(number(3)))};
    const int hour = number(4), minute = number(5), second = number(6);
    // The day must exist in the calendar, so 2021-02-30 fails. A second of 60 is let through for a
    // leap second and simply counts into the next minute.
    if (!calendarDay.ok() || hour > 23 || minute > 59 || second > 60) return std::nullopt;
    // Days since 1970 from sys_days, times 86400, plus the time of day; for example,
    // 1970-01-02T00:00:01 gives 86400 + 1 = 86401 seconds.
    double seconds =
        static_cast<double>(sys_days(calendarDay).time_since_epoch().count()) * 86400.0 +
        hour * 3600.0 + minute * 60.0 + second;
    if (match[7].matched) {
        // By hand rather than with the C library, whose decimal point follows the process locale.
        double digits = 0;
        double scale = 1;
        // For example, "5" gives 5/10 = 0.5 and "123" gives 123/1000 = 0.123; with at most nine
        // digits, both numbers stay exact in a double.
        for (const char digit : match[7].str()) {
            digits = digits * 10 + (digit - '0');
            scale *= 10;
        }
        seconds += digits / scale;
    }
    if (match[9].matched) {
        // A zone ahead of UTC is subtracted to reach UTC. For example, "+02:00" is 120 minutes, so
        // 7200 seconds are taken off, and "-0530" adds 19800 seconds.
        const int offsetMinutes = number(10) * 60 + number(11);
        seconds -= (match[9].str() == "-" ? -1 : 1) * offsetMinutes * 60.0;
    }
    // A leap second or a zone can carry a date past the four-digit years, where it could be
    // taken in but never written out again.
    if (!wholeMilliseconds(platform::Date(seconds))) return std::nullopt;
    return platform::Date(seconds);
}

// Turns a missing value into JSON null, so the key is still written.
json ManagedObject::nilSaveObject(const std::optional<json>& value) {
    return value ? *value : json(nullptr);
}

// The short form: identity members, the type code for every kind that has a form, and the deleted
// flag, without consulting fullFormHasType or hasDeleted, plus the sub-object count for
// activities.
std::optional<json> ManagedObject::entityProxyForJson() const {
    const auto& form = formOf(entityKind());
    if (!form.typeCode) return std::nullopt;
    json proxy = json::object();
    for (const auto& member : kIdentityMembers) {
        proxy[member.key] = nilSaveObject(
            attributeJson(entity().attributes[member.attribute].type, valueAt(member.attribute)));
    }
    proxy[kTypeMember] = *form.typeCode;
    proxy[kDeletedMember] = deleted();
    if (entityKind() == EntityKind::Activity) {
        proxy[kSubObjectCountMember] =
            static_cast<const SMActivity&>(*this).getSubObjectCountOfActivity();
    }
    return proxy;
}

std::optional<json> ManagedObject::proxyForJson() const {
    const auto& form = formOf(entityKind());
    if (!form.typeCode) return std::nullopt;
    json proxy = json::object();
    // Writes one member; every key is written, as null when the encoding yields nothing.
    auto put = [&](const Member& member) {
        const auto& attribute = entity().attributes[member.attribute];
        std::optional<json> value;
        switch (member.encoding) {
            case Encoding::Attribute:
                value = attributeJson(attribute.type, valueAt(member.attribute));
                break;
            case Encoding::Owner:
                // The related record's uuid, or null when there is none.
                if (const auto owner = objectAt(member.attribute)) value = json(owner->uuid());
                break;
            case Encoding::WholeSeconds:
                // An absent or non-finite value is written as null; otherwise it is truncated
                // toward zero, so 12.9 is written as 12 and -1.5 as -1.
                if (const auto seconds = optionalDoubleAt(member.attribute);
                    seconds && std::isfinite(*seconds)) {
                    value = numberValue(std::trunc(*seconds));
                }
                break;
            case Encoding::Milliseconds:
                // Dates outside the writable years are written as null rather than clamped.
                if (const auto date = dateAt(member.attribute)) {
                    if (const auto milliseconds = wholeMilliseconds(*date))
                        value = json(*milliseconds);
                }
                break;
            case Encoding::PhotoFile:
                // The bytes from loadData as Base64, or null when none load.
                if (const auto bytes = static_cast<const SMPhoto&>(*this).loadData()) {
                    value = json(platform::crypto::base64Encode(platform::crypto::bytesOf(*bytes)));
                }
                break;
            case Encoding::TrackUuid: {
                // Prefers the related track record's uuid and falls back to the stored attribute,
                // so a record without the relationship still writes the uuid it was given.
                const auto track = objectAt(SMRaceAgainst::kTrack);
                value = track ? std::optional<json>(track->uuid())
                              : attributeJson(attribute.type, valueAt(member.attribute));
                break;
            }
            case Encoding::SubObjectCount:
                value = json(static_cast<const SMActivity&>(*this).getSubObjectCountOfActivity());
                break;
            case Encoding::ProfilePassword:
                // The clear text that password() gives, or null when it gives none.
                if (auto password = static_cast<const SMProfile&>(*this).password())
                    value = json(*password);
                break;
        }
        proxy[member.key] = nilSaveObject(value);
    };
    for (const auto& member : kIdentityMembers) put(member);
    if (form.fullFormHasType) proxy[kTypeMember] = *form.typeCode;
    if (form.hasDeleted) proxy[kDeletedMember] = deleted();
    for (const auto& member : form.members) put(member);
    return proxy;
}

// Reads every member of the form into a list of pending values and fails on the first unreadable
// member with its key, the reason and a cut-short copy of its value. The values are applied only
// after every member and the password and photo steps succeed.
bool ManagedObject::updateWithDictionary(const json& dictionary, std::string* error) {
    const auto& form = formOf(entityKind());
    // Stores the reason when the caller asked for one and returns false, so every early exit
    // leaves the record unchanged.
    auto fail = [&](const std::string& reason) {
        if (error) *error = reason;
        return false;
    };
    if (!form.typeCode) return fail(entityName() + " has no JSON form");
    if (!dictionary.is_object())
        return fail("the JSON form of " + entityName() + " must be an object");

    // Everything is checked before anything changes, so bad input leaves the record as it was.
    std::vector<std::pair<std::size_t, Value>> values;
    // The outer optional says whether a password member was read, and the inner one holds the new
    // password, empty for null. For a profile it is always set by this point, since a missing key
    // reads as null.
    std::optional<std::optional<std::string>> password;
    std::optional<std::string> photoBytes;
    auto read = [&](const Member& member) -> bool {
        const auto found = dictionary.find(member.key);
        // A missing key reads as JSON null, so for most encodings it clears its attribute rather
        // than leaving it as it was.
        const json absent;
        const json& value = found == dictionary.end() ? absent : *found;
        std::string why;
        switch (member.encoding) {
            // Relationships and the sub-object count are not read back; whatever the dictionary
            // holds for them is ignored.
            case Encoding::Owner:
            case Encoding::SubObjectCount:
                return true;
            case Encoding::Milliseconds:
                if (value.is_null()) {
                    values.emplace_back(member.attribute, Value());
                } else if (const auto seconds = writableSecondsOf(value)) {
                    values.emplace_back(member.attribute, Value(*seconds));
                } else {
                    return fail(std::string("\"") + member.key +
                                "\" is not a number of milliseconds: " + describe(value));
                }
                return true;
            case Encoding::PhotoFile:
                // A null or missing photo leaves the stored file alone.
                if (value.is_null()) return true;
                if (value.is_string()) {
                    if (auto bytes = platform::crypto::base64Decode(value.get<std::string>())) {
                        photoBytes = std::string(bytes->begin(), bytes->end());
                        return true;
                    }
                }
                return fail(std::string("\"") + member.key + "\" is not Base64 text");
            case Encoding::ProfilePassword:
                if (value.is_null()) {
                    password.emplace();
                } else if (value.is_string()) {
                    password.emplace(value.get<std::string>());
                } else {
                    return fail(std::string("\"") + member.key + "\" is not text");
                }
                return true;
            case Encoding::Attribute:
            case Encoding::WholeSeconds:
            case Encoding::TrackUuid:
                break;
        }
        // WholeSeconds and TrackUuid members are read as plain attributes: a duration keeps any
        // fraction, and the track uuid goes into its own attribute without touching the
        // relationship.
        auto parsed = attributeValue(entity().attributes[member.attribute].type, value, why);
        if (!parsed)
            return fail(std::string("\"") + member.key + "\" " + why + ": " + describe(value));
        values.emplace_back(member.attribute, std::move(*parsed));
        return true;
    };
    for (const auto& member : kIdentityMembers) {
        if (!read(member)) return false;
    }
    // deleted is read through a member built here with the plain Attribute encoding.
    if (form.hasDeleted && !read({kDeletedMember, kDeleted})) return false;
    for (const auto& member : form.members) {
        if (!read(member)) return false;
    }

    // A null or empty password skips sealing. A non-empty one that sealPassword refuses fails the
    // update with passwordKeyProblem()'s text, before any value is applied.
    if (password && *password && !(*password)->empty() && !data::sealPassword(**password))
        return fail("the password cannot be encrypted: " + data::passwordKeyProblem());
    // The photo is saved under the uuid the dictionary gives, or under the record's current uuid
    // when the values hold no uuid entry; saveDataOf receives `error`. A failed save returns
    // before any attribute changes.
    if (photoBytes && !SMPhoto::saveDataOf(uuidIn(values).value_or(uuid()), *photoBytes, error))
        return false;
    // Only now does the record change, in the order the members were read.
    for (auto& [attribute, value] : values) setValueAt(attribute, std::move(value));
    // setPassword receives the inner optional, which is empty for a null or missing member.
    if (password) static_cast<SMProfile&>(*this).setPassword(*password);
    return true;
}

}  // namespace data
