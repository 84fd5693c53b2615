#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/managed_object.h"

class SMWorkout;

// A goal: type 0 distance (value in kilometres), any other type time (value in seconds).
class SMCustomGoal : public data::ManagedObject {
public:
    static constexpr data::EntityKind kEntity = data::EntityKind::CustomGoal;
    // Stored `type` codes; any type but distance is read as time.
    static constexpr std::int64_t kDistanceGoal = 0;
    static constexpr std::int64_t kTimeGoal = 1;
    enum Attribute : std::size_t {
        kType = data::kCommonAttributeCount,
        kValue,
        kParentWorkout,
    };

    SMCustomGoal() : ManagedObject(kEntity) {}

    std::int64_t type() const { return integerAt(kType); }
    void setType(std::int64_t value) { setValueAt(kType, data::Value(value)); }
    std::optional<double> value() const { return optionalDoubleAt(kValue); }
    void setValue(std::optional<double> value) { setOptionalDoubleAt(kValue, value); }
    std::shared_ptr<SMWorkout> parentWorkout() const;
    void setParentWorkout(const std::shared_ptr<SMWorkout>& value);
};
