/*
 * Declares the stored pace-interval record, whose getters and setters read and write the managed
 * object's values by attribute index. Type and row order are read as plain integers, while amount
 * and pace may be absent. The parent link is defined out of line through the to-one accessors.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/managed_object.h"

class SMIntervalTraining;

// One interval: type 0 kilometres, 1 miles, 2 seconds; pace 0 stop, 1 slow, 2 medium, 3 fast.
class SMPaceInterval : public data::ManagedObject {
public:
    static constexpr data::EntityKind kEntity = data::EntityKind::PaceInterval;
    // Stored `type` codes.
    static constexpr std::int64_t kKilometreInterval = 0;
    static constexpr std::int64_t kMileInterval = 1;
    static constexpr std::int64_t kTimedInterval = 2;
    // Stored `pace` codes.
    static constexpr std::int64_t kStopPace = 0;
    static constexpr std::int64_t kSlowPace = 1;
    static constexpr std::int64_t kMediumPace = 2;
    static constexpr std::int64_t kFastPace = 3;
    // These are indices into the record's values, placed after the four common bookkeeping
    // attributes: kType is 4 and kParentIntervalTraining is 8.
    enum Attribute : std::size_t {
        kType = data::kCommonAttributeCount,
        kAmount,
        kPace,
        kRowOrder,
        kParentIntervalTraining,
    };

    SMPaceInterval() : ManagedObject(kEntity) {}

    std::int64_t type() const { return integerAt(kType); }
    void setType(std::int64_t value) { setValueAt(kType, data::Value(value)); }
    // Nothing stands for an absent amount, which is distinct from 0.
    std::optional<double> amount() const { return optionalDoubleAt(kAmount); }
    void setAmount(std::optional<double> value) { setOptionalDoubleAt(kAmount, value); }
    std::optional<std::int64_t> pace() const { return optionalIntegerAt(kPace); }
    void setPace(std::optional<std::int64_t> value) { setOptionalIntegerAt(kPace, value); }
    std::int64_t rowOrder() const { return integerAt(kRowOrder); }
    void setRowOrder(std::int64_t value) { setValueAt(kRowOrder, data::Value(value)); }
    std::shared_ptr<SMIntervalTraining> parentIntervalTraining() const;
    void setParentIntervalTraining(const std::shared_ptr<SMIntervalTraining>& value);
};
