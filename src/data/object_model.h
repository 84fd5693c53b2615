#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/store_value.h"

namespace data {

class ManagedObject;

// The stored entities. The order is fixed: it indexes the model's entity list.
enum class EntityKind : std::uint8_t {
    Profile,
    Preferences,
    ActivityType,
    Activity,
    TimedSegment,
    GPSData,
    Splits,
    Photo,
    ActivityMeta,
    Workout,
    IntervalTraining,
    PaceInterval,
    RaceAgainst,
    CustomGoal,
};
inline constexpr std::size_t kEntityCount = 14;

enum class AttributeType { String, Integer, Double, Boolean, Date, Bytes, ToOne };

// What happens to a record whose to-one relationship points at a record being deleted.
enum class DeleteRule { Nullify, Cascade };

struct AttributeDescription {
    std::string name;
    AttributeType type;
    Value defaultValue;
    // For to-one relationships: the entity pointed at and the rule applied when it goes.
    EntityKind target = EntityKind::Profile;
    DeleteRule onTargetDeleted = DeleteRule::Nullify;
};

// Every entity starts with the same four bookkeeping attributes, at these positions.
enum CommonAttribute : std::size_t {
    kUuid,
    kCreatedTime,
    kLastUpdatedTime,
    kDeleted,
    kCommonAttributeCount
};

// The value in the kind the attribute stores: reals for real and date attributes, integers for
// integer, boolean and to-one attributes.
Value normalizedValue(AttributeType type, Value value);

struct EntityDescription {
    EntityKind kind;
    std::string name;
    std::vector<AttributeDescription> attributes;
    // The default of every attribute, in attribute order: what a new record starts with.
    std::vector<Value> defaultValues;
    // The type of every attribute, in attribute order, for reading whole records.
    std::vector<AttributeType> attributeTypes;
    std::function<std::shared_ptr<ManagedObject>()> make;

    std::optional<std::size_t> attributeIndex(const std::string& attributeName) const;
};

// The entities with their attributes and relationships. The to-many side of every relationship
// is not stored: it is the set of records whose to-one attribute names the owner, so the two
// ends can never disagree. Immutable after construction; any thread.
class ObjectModel {
  public:
    static const ObjectModel& shared();

    const std::vector<EntityDescription>& entities() const { return entities_; }
    const EntityDescription& entity(EntityKind kind) const {
        return entities_[static_cast<std::size_t>(kind)];
    }
    const EntityDescription* entityNamed(const std::string& name) const;

  private:
    ObjectModel();
    std::vector<EntityDescription> entities_;
};

}  // namespace data
