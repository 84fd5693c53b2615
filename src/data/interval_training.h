#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/managed_object.h"

class SMPaceInterval;
class SMWorkout;

// Pace intervals with warm-up and cool-down in whole minutes.
class SMIntervalTraining : public data::ManagedObject {
public:
    static constexpr data::EntityKind kEntity = data::EntityKind::IntervalTraining;
    // The `repeatFreq` of a training repeated until the user stops: the editor's last choice,
    // after "no repeat" (0) and "1X" to "20X". Any other value r runs the intervals r + 1 times.
    static constexpr std::int64_t kRepeatForever = 21;
    enum Attribute : std::size_t {
        kWarmuptime = data::kCommonAttributeCount,
        kCooldownTime,
        kRepeatFreq,
        kParentWorkout,
    };

    SMIntervalTraining() : ManagedObject(kEntity) {}

    std::int64_t warmuptime() const { return integerAt(kWarmuptime); }
    void setWarmuptime(std::int64_t value) { setValueAt(kWarmuptime, data::Value(value)); }
    std::int64_t cooldownTime() const { return integerAt(kCooldownTime); }
    void setCooldownTime(std::int64_t value) { setValueAt(kCooldownTime, data::Value(value)); }
    std::int64_t repeatFreq() const { return integerAt(kRepeatFreq); }
    void setRepeatFreq(std::int64_t value) { setValueAt(kRepeatFreq, data::Value(value)); }
    std::shared_ptr<SMWorkout> parentWorkout() const;
    void setParentWorkout(const std::shared_ptr<SMWorkout>& value);
    std::vector<std::shared_ptr<SMPaceInterval>> paceIntervals() const;
    void addPaceIntervalsObject(const std::shared_ptr<SMPaceInterval>& value);
    void removePaceIntervalsObject(const std::shared_ptr<SMPaceInterval>& value);
    void setPaceIntervals(const std::vector<std::shared_ptr<SMPaceInterval>>& value);
};
