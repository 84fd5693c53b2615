/*
 * Declares the timed-segment record on top of the generic managed object. Its start and end times,
 * state and activity sit in value slots numbered after the attributes all records share. Its
 * samples are reached through the relation declared on the sample type.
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

// One uninterrupted stretch of recording (state 3 open, 4 closed). Deleting it deletes its samples.
class SMTimedSegment : public data::ManagedObject {
public:
    static constexpr data::EntityKind kEntity = data::EntityKind::TimedSegment;
    // Slot numbers used by the getters and setters below: kStartTime comes directly after the
    // shared attributes, and each later one takes the next number.
    enum Attribute : std::size_t {
        kStartTime = data::kCommonAttributeCount,
        kEndTime,
        kState,
        kActivity,
    };

    SMTimedSegment() : ManagedObject(kEntity) {}

    std::optional<platform::Date> startTime() const { return dateAt(kStartTime); }
    void setStartTime(std::optional<platform::Date> value) { setDateAt(kStartTime, value); }
    std::optional<platform::Date> endTime() const { return dateAt(kEndTime); }
    void setEndTime(std::optional<platform::Date> value) { setDateAt(kEndTime, value); }
    std::int64_t state() const { return integerAt(kState); }
    void setState(std::int64_t value) { setValueAt(kState, data::Value(value)); }
    std::shared_ptr<SMActivity> activity() const;
    void setActivity(const std::shared_ptr<SMActivity>& value);
    std::vector<std::shared_ptr<SMGPSData>> GPSData() const;
    void addGPSDataObject(const std::shared_ptr<SMGPSData>& value);
    void removeGPSDataObject(const std::shared_ptr<SMGPSData>& value);
    void setGPSData(const std::vector<std::shared_ptr<SMGPSData>>& value);
};
