/*
 * Declares the workout entity: a data::ManagedObject of kind Workout with a label, a numeric type
 * and a parent profile stored in its own attributes. Its typed accessors for links held by other
 * entities are defined in workout.cpp. The related classes are only forward-declared, so including
 * this header does not pull in their headers.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/managed_object.h"

class SMActivity;
class SMCustomGoal;
class SMIntervalTraining;
class SMProfile;
class SMRaceAgainst;

// A workout definition: type 0 interval training, 1 race against an earlier activity, 2 goal.
class SMWorkout : public data::ManagedObject {
public:
    static constexpr data::EntityKind kEntity = data::EntityKind::Workout;
    enum Attribute : std::size_t {
        // Own attribute indexes start at data::kCommonAttributeCount so they follow the ones every
        // managed object shares. kType and kParentProfile take the next two indexes.
        kLabel = data::kCommonAttributeCount,
        kType,
        kParentProfile,
    };

    SMWorkout() : ManagedObject(kEntity) {}

    std::optional<std::string> label() const { return stringAt(kLabel); }
    void setLabel(const std::optional<std::string>& value) { setStringAt(kLabel, value); }
    std::int64_t type() const { return integerAt(kType); }
    void setType(std::int64_t value) { setValueAt(kType, data::Value(value)); }
    std::shared_ptr<SMProfile> parentProfile() const;
    void setParentProfile(const std::shared_ptr<SMProfile>& value);
    std::shared_ptr<SMIntervalTraining> intervalTraining() const;
    void setIntervalTraining(const std::shared_ptr<SMIntervalTraining>& value);
    std::shared_ptr<SMRaceAgainst> raceAgainst() const;
    void setRaceAgainst(const std::shared_ptr<SMRaceAgainst>& value);
    std::shared_ptr<SMCustomGoal> customGoal() const;
    void setCustomGoal(const std::shared_ptr<SMCustomGoal>& value);
    std::vector<std::shared_ptr<SMActivity>> activities() const;
    void addActivitiesObject(const std::shared_ptr<SMActivity>& value);
    void removeActivitiesObject(const std::shared_ptr<SMActivity>& value);
    void setActivities(const std::vector<std::shared_ptr<SMActivity>>& value);
};
