/*
 * Maps one split record onto a managed object's attribute slots: three integer attributes are read
 * and written inline, while the links to its activity and GPS data are defined in splits.cpp, so
 * forward declarations suffice here.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/managed_object.h"

class SMActivity;
class SMGPSData;

// One split: the ordinal `distance` in `distanceUnit` (1 kilometre, 0 mile) and its whole seconds.
class SMSplits : public data::ManagedObject {
public:
    static constexpr data::EntityKind kEntity = data::EntityKind::Splits;
    enum Attribute : std::size_t {
        // Numbering continues after the attributes every managed object shares, and each
        // enumerator's position is the slot index the accessors pass.
        kDistance = data::kCommonAttributeCount,
        kDistanceUnit,
        kDuration,
        kParentActivity,
        kGPSData,
    };

    // Tags each new instance with the Splits entity kind.
    SMSplits() : ManagedObject(kEntity) {}

    std::int64_t distance() const { return integerAt(kDistance); }
    void setDistance(std::int64_t value) { setValueAt(kDistance, data::Value(value)); }
    std::int64_t distanceUnit() const { return integerAt(kDistanceUnit); }
    void setDistanceUnit(std::int64_t value) { setValueAt(kDistanceUnit, data::Value(value)); }
    std::int64_t duration() const { return integerAt(kDuration); }
    void setDuration(std::int64_t value) { setValueAt(kDuration, data::Value(value)); }
    std::shared_ptr<SMActivity> parentActivity() const;
    void setParentActivity(const std::shared_ptr<SMActivity>& value);
    std::shared_ptr<SMGPSData> GPSData() const;
    void setGPSData(const std::shared_ptr<SMGPSData>& value);
};
