/*
 * Declares the activity type record: a label and an owning profile in attribute slots after the
 * common ones, plus the activities that refer to it through their own kActivityType slot. The icon
 * constants are localisation keys, chosen by getIcon from the label.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/managed_object.h"

class SMActivity;
class SMProfile;

// A kind of activity the user can record.
class SMActivityType : public data::ManagedObject {
public:
    static constexpr data::EntityKind kEntity = data::EntityKind::ActivityType;
    static constexpr const char* kCyclingIconKey = "activitytype.icon.cycling";
    static constexpr const char* kRunningIconKey = "activitytype.icon.running";
    static constexpr const char* kWalkingIconKey = "activitytype.icon.walking";
    static constexpr const char* kOtherIconKey = "activitytype.icon.other";
    // Attribute indices begin at kCommonAttributeCount, after the base record's shared slots, so
    // kParentProfile is one past kLabel.
    enum Attribute : std::size_t {
        kLabel = data::kCommonAttributeCount,
        kParentProfile,
    };

    SMActivityType() : ManagedObject(kEntity) {}

    std::optional<std::string> label() const { return stringAt(kLabel); }
    void setLabel(const std::optional<std::string>& value) { setStringAt(kLabel, value); }
    std::shared_ptr<SMProfile> parentProfile() const;
    void setParentProfile(const std::shared_ptr<SMProfile>& value);
    std::vector<std::shared_ptr<SMActivity>> activities() const;
    // These change the activity's kActivityType link rather than a field of this record.
    void addActivitiesObject(const std::shared_ptr<SMActivity>& value);
    void removeActivitiesObject(const std::shared_ptr<SMActivity>& value);
    void setActivities(const std::vector<std::shared_ptr<SMActivity>>& value);

    // The localised text naming the type's icon: cycling, running, walking or other, by label.
    std::string getIcon() const;
};
