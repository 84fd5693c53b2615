/*
 * Declares the note record: a name, a value and a parent activity, each kept in an attribute slot
 * numbered after the common ManagedObject attributes.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/managed_object.h"

class SMActivity;

// A free-form name/value note attached to an activity.
class SMActivityMeta : public data::ManagedObject {
public:
    static constexpr data::EntityKind kEntity = data::EntityKind::ActivityMeta;
    // Slots start at kCommonAttributeCount so they follow the base record's shared attributes;
    // reordering these entries renumbers them.
    enum Attribute : std::size_t {
        kName = data::kCommonAttributeCount,
        kValue,
        kParentActivity,
    };

    SMActivityMeta() : ManagedObject(kEntity) {}

    std::optional<std::string> name() const { return stringAt(kName); }
    void setName(const std::optional<std::string>& value) { setStringAt(kName, value); }
    std::optional<std::string> value() const { return stringAt(kValue); }
    void setValue(const std::optional<std::string>& value) { setStringAt(kValue, value); }
    std::shared_ptr<SMActivity> parentActivity() const;
    void setParentActivity(const std::shared_ptr<SMActivity>& value);
};
