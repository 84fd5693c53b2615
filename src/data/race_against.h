/*
 * Declares the record for racing against an earlier activity: a goal margin in seconds, a to-one
 * link to that activity, a text attribute of its own, and a to-one link to the owning workout.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/managed_object.h"

class SMActivity;
class SMWorkout;

// A race against an earlier activity (`track`), aiming `goalAheadSeconds` ahead of it.
class SMRaceAgainst : public data::ManagedObject {
public:
    static constexpr data::EntityKind kEntity = data::EntityKind::RaceAgainst;
    // Positions continue after the common attributes in declaration order and index the record's
    // values. Inserting a name in the middle shifts every later position.
    enum Attribute : std::size_t {
        kGoalAheadSeconds = data::kCommonAttributeCount,
        kTrack,
        kTrack_activityUuid,
        kParentWorkout,
    };

    SMRaceAgainst() : ManagedObject(kEntity) {}

    std::int64_t goalAheadSeconds() const { return integerAt(kGoalAheadSeconds); }
    void setGoalAheadSeconds(std::int64_t value) {
        setValueAt(kGoalAheadSeconds, data::Value(value));
    }
    std::shared_ptr<SMActivity> track() const;
    void setTrack(const std::shared_ptr<SMActivity>& value);
    std::optional<std::string> track_activityUuid() const { return stringAt(kTrack_activityUuid); }
    void setTrack_activityUuid(const std::optional<std::string>& value) {
        setStringAt(kTrack_activityUuid, value);
    }
    std::shared_ptr<SMWorkout> parentWorkout() const;
    void setParentWorkout(const std::shared_ptr<SMWorkout>& value);
};
