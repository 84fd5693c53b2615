/*
 * Builds the one shared description of every entity the store keeps and converts values to the
 * kind a column holds. `ObjectModel`'s constructor uses `EntityBuilder` to append one
 * `EntityDescription` per entity kind, in the order of the kinds, so `entities_[kind]` describes
 * that kind. Each description starts with the four common attributes, followed by the entity's own
 * attributes and to-one links, in the positions its class constants name. `shared()` builds the
 * model once; `entityNamed` and `attributeIndex` look things up by name. `normalizedValue`, helped
 * by the conversions in the anonymous namespace, gives a value the kind its attribute type stores.
 */
#include "data/object_model.h"

#include <cassert>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include <sqlite3.h>

#include "data/activity.h"
#include "data/activity_meta.h"
#include "data/activity_type.h"
#include "data/custom_goal.h"
#include "data/gps_data.h"
#include "data/interval_training.h"
#include "data/pace_interval.h"
#include "data/photo.h"
#include "data/preferences.h"
#include "data/profile.h"
#include "data/race_against.h"
#include "data/splits.h"
#include "data/timed_segment.h"
#include "data/workout.h"

namespace data {

namespace {

// Fills the `EntityDescription` it appends through chained calls. It holds a reference into the
// vector, which stays valid only until the next `emplace_back`; each builder is a temporary that
// is used up within one statement.
class EntityBuilder {
  public:
    EntityBuilder(std::vector<EntityDescription>& entities, EntityKind kind, std::string name,
                  std::function<std::shared_ptr<ManagedObject>()> make)
        : entity_(entities.emplace_back()) {
        // Kinds must be built in the order of their values, so the new description lands at index
        // `kind`. For example, kind 0 must be the first one built.
        assert(entities.size() - 1 == static_cast<std::size_t>(kind));
        entity_.kind = kind;
        entity_.name = std::move(name);
        entity_.make = std::move(make);
        // The common attributes take positions 0 to 3, so the asserts in `add` require `kUuid`
        // through `kDeleted` to be 0 to 3 in this order. Each entity's own constants then start at
        // 4.
        add(kUuid, "uuid", AttributeType::String, Value());
        add(kCreatedTime, "createdTime", AttributeType::Date, Value());
        add(kLastUpdatedTime, "lastUpdatedTime", AttributeType::Date, Value());
        add(kDeleted, "deleted", AttributeType::Boolean, Value(std::int64_t{0}));
    }
    // `index` is the attribute's constant in its class; the check keeps the two lists in step.
    EntityBuilder& add(std::size_t index, std::string name, AttributeType type,
                       Value defaultValue) {
        // Only checked when assertions are on; otherwise `index` has no other use, hence the
        // `(void)` cast.
        assert(entity_.attributes.size() == index);
        (void)index;
        // `defaultValues`, `attributeTypes` and `attributes` are parallel arrays indexed by
        // position. The default is copied here before it is moved into `attributes`, so this order
        // is needed.
        entity_.defaultValues.push_back(defaultValue);
        entity_.attributeTypes.push_back(type);
        entity_.attributes.push_back({std::move(name), type, std::move(defaultValue)});
        return *this;
    }
    EntityBuilder& toOne(std::size_t index, std::string name, EntityKind target, DeleteRule rule) {
        // A link is an attribute of type ToOne with an absent default. The target kind and the
        // rule for this record when the target is deleted are set on the entry just added: Cascade
        // deletes this record, Nullify clears the link.
        add(index, std::move(name), AttributeType::ToOne, Value());
        entity_.attributes.back().target = target;
        entity_.attributes.back().onTargetDeleted = rule;
        return *this;
    }

  private:
    EntityDescription& entity_;
};

// Stored as `entity.make`; it creates a new object of the entity's class.
template <class T>
std::shared_ptr<ManagedObject> make() {
    return std::make_shared<T>();
}

// Shared zero defaults: `kZero` for Integer and Boolean attributes, `kZeroReal` for Double ones.
const Value kZero = Value(std::int64_t{0});
const Value kZeroReal = Value(0.0);

// The conversions the store applies to a value of another kind than its column's. A real held
// as an integer is cut towards zero and kept within the integer range (NaN as 0).
std::int64_t integerOf(double real) {
    if (std::isnan(real)) return 0;
    // `static_cast<double>` of the int64 limits gives exactly ±2^63. The comparisons catch every
    // real whose cast would not fit; for example, 1e30 becomes the maximum. Within range the cast
    // cuts towards zero: -3.9 becomes -3.
    if (real <= static_cast<double>(std::numeric_limits<std::int64_t>::min()))
        return std::numeric_limits<std::int64_t>::min();
    if (real >= static_cast<double>(std::numeric_limits<std::int64_t>::max()))
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(real);
}

// A text without its surrounding white space and a leading plus sign; empty when what is left
// cannot start a number (neither "inf" nor "nan" is one to the store).
std::string_view numberTextOf(const std::string& text) {
    constexpr const char* kSpace = " \t\n\r\f\v";
    const std::size_t first = text.find_first_not_of(kSpace);
    // All white space, or empty text, has no number.
    if (first == std::string::npos) return {};
    std::string_view number(text.data() + first, text.find_last_not_of(kSpace) + 1 - first);
    // `std::from_chars` accepts neither leading white space nor a plus sign, which is why both are
    // stripped here. For example, "  +12.5x " becomes "12.5x".
    if (number.front() == '+') number.remove_prefix(1);
    const std::size_t digit = number.starts_with('-') ? 1 : 0;
    // The first character after an optional minus must be a digit or a dot. "-.5" passes; "abc",
    // "-", "inf" and "nan" give empty.
    if (digit >= number.size() ||
        !(std::isdigit(static_cast<unsigned char>(number[digit])) || number[digit] == '.')) {
        return {};
    }
    return number;
}

// The real a text in a real column reads as: the number it starts with, else 0.
double realFromText(const std::string& text) {
    const std::string_view number = numberTextOf(text);
    double real = 0;
    // Reads the longest number prefix, so "12.5x" gives 12.5. On empty or unreadable text, `real`
    // is left at 0.
    std::from_chars(number.data(), number.data() + number.size(), real);
    return real;
}

// The integer a text in an integer column reads as: the number the whole text spells, when it
// spells one, else the integer it starts with, else 0.
std::int64_t integerFromText(const std::string& text) {
    const std::string_view number = numberTextOf(text);
    const char* end = number.data() + number.size();
    std::int64_t integer = 0;
    // Trace: "42" parses whole as 42. "4.7" stops at the dot, so the real step parses it whole as
    // 4.7, giving 4. "1e3" gives 1000. "12abc" is whole in neither step and falls to the prefix
    // 12. "abc" gives 0.
    const auto whole = std::from_chars(number.data(), end, integer);
    if (whole.ec == std::errc() && whole.ptr == end) return integer;
    double real = 0;
    if (const auto spelled = std::from_chars(number.data(), end, real);
        spelled.ec == std::errc() && spelled.ptr == end) {
        return integerOf(real);
    }
    // Only reached when the real parse did not take the whole text. For example,
    // "99999999999999999999x" overflows the integer parse and becomes the maximum; without the
    // "x", the real step already gave the maximum through `integerOf`.
    if (whole.ec == std::errc::result_out_of_range) {
        return number.starts_with('-') ? std::numeric_limits<std::int64_t>::min()
                                       : std::numeric_limits<std::int64_t>::max();
    }
    return whole.ec == std::errc() ? integer : 0;
}

// A real held as text: fifteen significant digits, as the store writes it.
std::string textOf(double real) {
    char text[64];
    // Uses SQLite's own formatter so the text matches the store's, at fifteen significant digits.
    // The 64-byte buffer holds any such number with its sign and exponent.
    sqlite3_snprintf(sizeof text, text, "%!.15g", real);
    return text;
}

}  // namespace

ObjectModel::ObjectModel() {
    // Reserved so the builders' `emplace_back` calls do not reallocate while the model is being
    // filled. Each chain below must list attributes in the order of the class's constants; the
    // asserts check this.
    entities_.reserve(kEntityCount);
    EntityBuilder(entities_, SMProfile::kEntity, "SMProfile", make<SMProfile>)
        .add(SMProfile::kLabel, "label", AttributeType::String, Value())
        .add(SMProfile::kEmail, "email", AttributeType::String, Value())
        .add(SMProfile::kPassword, "password", AttributeType::String, Value())
        .add(SMProfile::kSex, "sex", AttributeType::Integer, kZero)
        .add(SMProfile::kWeight, "weight", AttributeType::Double, kZeroReal)
        .add(SMProfile::kHeight, "height", AttributeType::Double, kZeroReal);
    EntityBuilder(entities_, SMPreferences::kEntity, "SMPreferences", make<SMPreferences>)
        .add(SMPreferences::kName, "name", AttributeType::String, Value())
        .add(SMPreferences::kValue, "value", AttributeType::String, Value())
        .toOne(SMPreferences::kParentProfile, "parentProfile", SMProfile::kEntity,
               DeleteRule::Cascade);
    EntityBuilder(entities_, SMActivityType::kEntity, "SMActivityType", make<SMActivityType>)
        .add(SMActivityType::kLabel, "label", AttributeType::String, Value())
        .toOne(SMActivityType::kParentProfile, "parentProfile", SMProfile::kEntity,
               DeleteRule::Cascade);
    EntityBuilder(entities_, SMActivity::kEntity, "SMActivity", make<SMActivity>)
        .add(SMActivity::kLabel, "label", AttributeType::String, Value())
        .add(SMActivity::kStartTime, "startTime", AttributeType::Date, Value())
        .add(SMActivity::kEndTime, "endTime", AttributeType::Date, Value())
        .add(SMActivity::kState, "state", AttributeType::Integer, kZero)
        .add(SMActivity::kDuration, "duration", AttributeType::Double, kZeroReal)
        .add(SMActivity::kKmDistance, "kmDistance", AttributeType::Double, kZeroReal)
        .add(SMActivity::kAvgPace, "avgPace", AttributeType::Double, kZeroReal)
        .add(SMActivity::kMetersClimbed, "metersClimbed", AttributeType::Double, kZeroReal)
        .add(SMActivity::kBurned, "burned", AttributeType::Double, kZeroReal)
        .add(SMActivity::kSteps, "steps", AttributeType::Integer, kZero)
        .add(SMActivity::kManual, "manual", AttributeType::Boolean, kZero)
        .add(SMActivity::kShare, "share", AttributeType::Boolean, kZero)
        .toOne(SMActivity::kActivityType, "activityType", SMActivityType::kEntity,
               DeleteRule::Nullify)
        .toOne(SMActivity::kWorkout, "workout", SMWorkout::kEntity, DeleteRule::Nullify)
        .toOne(SMActivity::kParentProfile, "parentProfile", SMProfile::kEntity,
               DeleteRule::Cascade);
    EntityBuilder(entities_, SMTimedSegment::kEntity, "SMTimedSegment", make<SMTimedSegment>)
        .add(SMTimedSegment::kStartTime, "startTime", AttributeType::Date, Value())
        .add(SMTimedSegment::kEndTime, "endTime", AttributeType::Date, Value())
        .add(SMTimedSegment::kState, "state", AttributeType::Integer, kZero)
        .toOne(SMTimedSegment::kActivity, "activity", SMActivity::kEntity, DeleteRule::Cascade);
    EntityBuilder(entities_, SMGPSData::kEntity, "SMGPSData", make<SMGPSData>)
        .add(SMGPSData::kLatitude, "latitude", AttributeType::Double, kZeroReal)
        .add(SMGPSData::kLongitude, "longitude", AttributeType::Double, kZeroReal)
        .add(SMGPSData::kAltitude, "altitude", AttributeType::Double, kZeroReal)
        .add(SMGPSData::kHorizontalAccuracy, "horizontalAccuracy", AttributeType::Double, kZeroReal)
        .add(SMGPSData::kVerticalAccuracy, "verticalAccuracy", AttributeType::Double, kZeroReal)
        .add(SMGPSData::kTimecaptured, "timecaptured", AttributeType::Date, Value())
        .add(SMGPSData::kDistance, "distance", AttributeType::Double, kZeroReal)
        .toOne(SMGPSData::kActivity, "activity", SMActivity::kEntity, DeleteRule::Cascade)
        .toOne(SMGPSData::kTimedSegment, "timedSegment", SMTimedSegment::kEntity,
               DeleteRule::Cascade);
    EntityBuilder(entities_, SMSplits::kEntity, "SMSplits", make<SMSplits>)
        .add(SMSplits::kDistance, "distance", AttributeType::Integer, kZero)
        .add(SMSplits::kDistanceUnit, "distanceUnit", AttributeType::Integer, kZero)
        .add(SMSplits::kDuration, "duration", AttributeType::Integer, kZero)
        .toOne(SMSplits::kParentActivity, "parentActivity", SMActivity::kEntity,
               DeleteRule::Cascade)
        .toOne(SMSplits::kGPSData, "GPSData", SMGPSData::kEntity, DeleteRule::Nullify);
    EntityBuilder(entities_, SMPhoto::kEntity, "SMPhoto", make<SMPhoto>)
        .add(SMPhoto::kData, "data", AttributeType::Bytes, Value())
        .add(SMPhoto::kOrient, "orient", AttributeType::Integer, kZero)
        .toOne(SMPhoto::kLocation, "location", SMGPSData::kEntity, DeleteRule::Nullify)
        .toOne(SMPhoto::kParentActivity, "parentActivity", SMActivity::kEntity,
               DeleteRule::Cascade);
    EntityBuilder(entities_, SMActivityMeta::kEntity, "SMActivityMeta", make<SMActivityMeta>)
        .add(SMActivityMeta::kName, "name", AttributeType::String, Value())
        .add(SMActivityMeta::kValue, "value", AttributeType::String, Value())
        .toOne(SMActivityMeta::kParentActivity, "parentActivity", SMActivity::kEntity,
               DeleteRule::Cascade);
    EntityBuilder(entities_, SMWorkout::kEntity, "SMWorkout", make<SMWorkout>)
        .add(SMWorkout::kLabel, "label", AttributeType::String, Value())
        .add(SMWorkout::kType, "type", AttributeType::Integer, kZero)
        .toOne(SMWorkout::kParentProfile, "parentProfile", SMProfile::kEntity, DeleteRule::Cascade);
    EntityBuilder(entities_, SMIntervalTraining::kEntity, "SMIntervalTraining",
                  make<SMIntervalTraining>)
        .add(SMIntervalTraining::kWarmuptime, "warmuptime", AttributeType::Integer, kZero)
        .add(SMIntervalTraining::kCooldownTime, "cooldownTime", AttributeType::Integer, kZero)
        .add(SMIntervalTraining::kRepeatFreq, "repeatFreq", AttributeType::Integer, kZero)
        .toOne(SMIntervalTraining::kParentWorkout, "parentWorkout", SMWorkout::kEntity,
               DeleteRule::Cascade);
    // `amount` and `pace` have no default, so new objects hold them absent, unlike the zero
    // defaults elsewhere.
    EntityBuilder(entities_, SMPaceInterval::kEntity, "SMPaceInterval", make<SMPaceInterval>)
        .add(SMPaceInterval::kType, "type", AttributeType::Integer, kZero)
        .add(SMPaceInterval::kAmount, "amount", AttributeType::Double, Value())
        .add(SMPaceInterval::kPace, "pace", AttributeType::Integer, Value())
        .add(SMPaceInterval::kRowOrder, "rowOrder", AttributeType::Integer, kZero)
        .toOne(SMPaceInterval::kParentIntervalTraining, "parentIntervalTraining",
               SMIntervalTraining::kEntity, DeleteRule::Cascade);
    // Positions follow call order whatever the attribute's type, so here a link sits between two
    // plain attributes.
    EntityBuilder(entities_, SMRaceAgainst::kEntity, "SMRaceAgainst", make<SMRaceAgainst>)
        .add(SMRaceAgainst::kGoalAheadSeconds, "goalAheadSeconds", AttributeType::Integer, kZero)
        .toOne(SMRaceAgainst::kTrack, "track", SMActivity::kEntity, DeleteRule::Nullify)
        .add(SMRaceAgainst::kTrack_activityUuid, "track_activityUuid", AttributeType::String,
             Value())
        .toOne(SMRaceAgainst::kParentWorkout, "parentWorkout", SMWorkout::kEntity,
               DeleteRule::Cascade);
    EntityBuilder(entities_, SMCustomGoal::kEntity, "SMCustomGoal", make<SMCustomGoal>)
        .add(SMCustomGoal::kType, "type", AttributeType::Integer, kZero)
        .add(SMCustomGoal::kValue, "value", AttributeType::Double, Value())
        .toOne(SMCustomGoal::kParentWorkout, "parentWorkout", SMWorkout::kEntity,
               DeleteRule::Cascade);
}

const ObjectModel& ObjectModel::shared() {
    // A function-local static, initialized once on first call; C++ makes that initialization safe
    // when several threads call at the same time.
    static const ObjectModel model;
    return model;
}

const EntityDescription* ObjectModel::entityNamed(const std::string& name) const {
    // Linear scan with exact, case-sensitive comparison; null for an unknown name.
    for (const auto& entity : entities_) {
        if (entity.name == name) return &entity;
    }
    return nullptr;
}

std::optional<std::size_t> EntityDescription::attributeIndex(
    const std::string& attributeName) const {
    // Linear scan over positions; the common attributes are found at 0 to 3 like any others.
    // Nothing when no attribute has that name.
    for (std::size_t index = 0; index < attributes.size(); ++index) {
        if (attributes[index].name == attributeName) return index;
    }
    return std::nullopt;
}

Value normalizedValue(AttributeType type, Value value) {
    // Absent stays absent for every type.
    if (isNull(value)) return value;
    switch (type) {
        case AttributeType::Integer:
        case AttributeType::Boolean:
        case AttributeType::ToOne:
            // Integer-like columns truncate reals and read text as `integerFromText` does. For
            // example, 2.9 becomes 2, "7" becomes 7 and "true" becomes 0.
            if (const auto* real = std::get_if<double>(&value)) return Value(integerOf(*real));
            if (const auto* text = std::get_if<std::string>(&value))
                return Value(integerFromText(*text));
            return value;
        case AttributeType::Double:
        case AttributeType::Date:
            // The store keeps no NaN: it reads back absent.
            if (const auto* real = std::get_if<double>(&value); real && std::isnan(*real))
                return Value();
            // An integer widens, so 3 becomes 3.0; text keeps its leading number, so "2.5kg"
            // becomes 2.5.
            if (const auto* integer = std::get_if<std::int64_t>(&value))
                return Value(static_cast<double>(*integer));
            if (const auto* text = std::get_if<std::string>(&value))
                return Value(realFromText(*text));
            return value;
        case AttributeType::String:
        case AttributeType::Bytes:
            // Text and bytes columns turn numbers into text: 12 becomes "12", and reals go through
            // `textOf`. Any other value passes through unchanged.
            if (const auto* integer = std::get_if<std::int64_t>(&value))
                return Value(std::to_string(*integer));
            if (const auto* real = std::get_if<double>(&value)) return Value(textOf(*real));
            return value;
    }
    // Reached only for a type value outside the listed enumerators.
    return value;
}

}  // namespace data
