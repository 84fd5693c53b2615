/*
 * Base behaviour of every stored record. Values live in a packed slot array that is bound lazily.
 * Each read goes through values(), which first lets the owning context apply pending merges and
 * then binds the entity's defaults if nothing is bound yet. Writes normalize the value, return
 * early when it is already held, mark a bit in the change mask and notify the context. To-one
 * relations are record IDs in the object's own attributes, resolved through the context. To-many
 * relations are foreign keys on the other entity, found by a fetch with one equality condition.
 */
#include "data/managed_object.h"

#include <algorithm>
#include <cassert>

#include "data/object_context.h"

namespace data {

ManagedObject::ManagedObject(EntityKind kind) : kind_(kind) {}

// The attribute types are passed so the holder can free whatever the slots own for each type.
ManagedObject::~ManagedObject() {
    values_.release(entity().attributeTypes);
}

// With no slots, a fresh array is made and filled with the entity's default values; given slots
// are bound as they are, without defaults. The previous binding is released first.
void ManagedObject::bindValues(std::shared_ptr<PackedValue[]> slots) const {
    const auto& description = entity();
    const std::size_t count = description.attributeTypes.size();
    const bool defaults = !slots;
    if (defaults) slots = std::make_shared<PackedValue[]>(count);
    values_.release(description.attributeTypes);
    values_.bind(std::move(slots), count);
    if (!defaults) return;
    for (std::size_t index = 0; index < count; ++index) {
        values_.set(description.attributeTypes[index], index, description.defaultValues[index]);
    }
}

const RecordValues& ManagedObject::values() const {
    // Merges run before the binding check, so a read never sees values older than the context's
    // last merge.
    if (context_) context_->processPendingMerges();
    if (!values_.isBound()) bindValues();
    return values_;
}

std::vector<Value> ManagedObject::copyOfValues() const {
    const auto& types = entity().attributeTypes;
    std::vector<Value> copy;
    copy.reserve(types.size());
    for (std::size_t index = 0; index < types.size(); ++index) {
        copy.push_back(values().get(types[index], index));
    }
    return copy;
}

// Writes straight into the slots. It does no normalization, comparison, change marking or context
// notification, and applies no pending merges first.
void ManagedObject::storeValueAt(std::size_t attribute, const Value& value) {
    if (!values_.isBound()) bindValues();
    values_.set(typeAt(attribute), attribute, value);
}

const EntityDescription& ManagedObject::entity() const {
    return ObjectModel::shared().entity(kind_);
}

Value ManagedObject::valueAt(std::size_t attribute) const {
    const auto& types = entity().attributeTypes;
    // An attribute past the entity's list reads as an empty Value instead of failing.
    if (attribute >= types.size()) return Value();
    return values().get(types[attribute], attribute);
}

void ManagedObject::setValueAt(std::size_t attribute, Value value) {
    const auto& types = entity().attributeTypes;
    assert(attribute < types.size() && attribute < 64);
    const AttributeType type = types[attribute];
    // Normalized before the comparison, so a value that only differs before normalization counts
    // as unchanged and marks nothing.
    value = normalizedValue(type, std::move(value));
    if (values().holds(type, attribute, value)) return;
    values_.set(type, attribute, value);
    // One bit per attribute position, which is why positions are asserted below 64.
    changedMask_ |= std::uint64_t{1} << attribute;
    if (context_) context_->objectDidChange(*this);
}

std::string ManagedObject::uuid() const {
    return stringAt(kUuid).value_or(std::string());
}
void ManagedObject::setUuid(const std::string& uuid) {
    setStringAt(kUuid, uuid);
}
std::optional<platform::Date> ManagedObject::createdTime() const {
    return dateAt(kCreatedTime);
}
void ManagedObject::setCreatedTime(std::optional<platform::Date> date) {
    setDateAt(kCreatedTime, date);
}
std::optional<platform::Date> ManagedObject::lastUpdatedTime() const {
    return dateAt(kLastUpdatedTime);
}
void ManagedObject::setLastUpdatedTime(std::optional<platform::Date> date) {
    setDateAt(kLastUpdatedTime, date);
}
bool ManagedObject::deleted() const {
    return boolAt(kDeleted);
}
void ManagedObject::setDeleted(bool deleted) {
    // Stored as an integer, 1 or 0.
    setValueAt(kDeleted, std::int64_t{deleted ? 1 : 0});
}

std::optional<std::string> ManagedObject::stringAt(std::size_t attribute) const {
    const auto& held = values();
    // An attribute whose stored kind is not text also reads as absent here.
    if (held.isAbsent(attribute) || storedKind(typeAt(attribute)) != StoredKind::Text)
        return std::nullopt;
    return std::string(held.text(attribute));
}

void ManagedObject::setStringAt(std::size_t attribute, const std::optional<std::string>& value) {
    setValueAt(attribute, value ? Value(*value) : Value());
}

std::optional<std::int64_t> ManagedObject::optionalIntegerAt(std::size_t attribute) const {
    const auto& held = values();
    if (held.isAbsent(attribute)) return std::nullopt;
    switch (storedKind(typeAt(attribute))) {
        case StoredKind::Integer:
            return held.integer(attribute);
        case StoredKind::Real:
            // The cast truncates toward zero: 2.9 reads as 2 and -2.9 as -2.
            return static_cast<std::int64_t>(held.real(attribute));
        case StoredKind::Text:
            break;
    }
    return std::nullopt;
}

std::int64_t ManagedObject::integerAt(std::size_t attribute) const {
    return optionalIntegerAt(attribute).value_or(0);
}

std::optional<double> ManagedObject::optionalDoubleAt(std::size_t attribute) const {
    const auto& held = values();
    if (held.isAbsent(attribute)) return std::nullopt;
    switch (storedKind(typeAt(attribute))) {
        case StoredKind::Integer:
            return static_cast<double>(held.integer(attribute));
        case StoredKind::Real:
            return held.real(attribute);
        case StoredKind::Text:
            break;
    }
    return std::nullopt;
}

double ManagedObject::doubleAt(std::size_t attribute) const {
    return optionalDoubleAt(attribute).value_or(0.0);
}

// Any nonzero integer is true; a real attribute holding 0.5 truncates to 0 and reads as false.
bool ManagedObject::boolAt(std::size_t attribute) const {
    return integerAt(attribute) != 0;
}

// The stored number is seconds since 1970, as setDateAt writes it; an integer attribute is
// converted to double.
std::optional<platform::Date> ManagedObject::dateAt(std::size_t attribute) const {
    if (auto seconds = optionalDoubleAt(attribute)) return platform::Date(*seconds);
    return std::nullopt;
}

void ManagedObject::setDateAt(std::size_t attribute, std::optional<platform::Date> date) {
    setValueAt(attribute, date ? Value(date->timeIntervalSince1970()) : Value());
}

void ManagedObject::setOptionalIntegerAt(std::size_t attribute, std::optional<std::int64_t> value) {
    setValueAt(attribute, value ? Value(*value) : Value());
}

void ManagedObject::setOptionalDoubleAt(std::size_t attribute, std::optional<double> value) {
    setValueAt(attribute, value ? Value(*value) : Value());
}

std::shared_ptr<ManagedObject> ManagedObject::objectAt(std::size_t attribute) const {
    const auto id = optionalIntegerAt(attribute);
    // An absent ID and an object outside a context both give nullptr; the entity to look in comes
    // from the attribute's description.
    if (!id || !context_) return nullptr;
    return context_->objectWithID(entity().attributes[attribute].target, *id);
}

void ManagedObject::setObjectAt(std::size_t attribute,
                                const std::shared_ptr<ManagedObject>& object) {
    // The target must be of the attribute's entity and, when both sides have a context, of the
    // same context.
    assert(!object || object->entityKind() == entity().attributes[attribute].target);
    assert(!object || !context_ || !object->context_ || object->context_ == context_);
    setValueAt(attribute, object ? Value(object->objectID()) : Value());
}

std::vector<std::shared_ptr<ManagedObject>> ManagedObject::relatedObjects(
    EntityKind source, std::size_t foreignKey) const {
    // Without a context, or with ID 0, the object can have no related records, so no fetch is
    // made.
    if (!context_ || objectID_ == 0) return {};
    ObjectContext* context = context_;
    context->processPendingMerges();
    // Resolved here: the attribute is known by position and needs no look-up by name.
    ResolvedRequest request;
    request.entity = &ObjectModel::shared().entity(source);
    request.conditions.push_back({foreignKey, Comparison::Equal, Value(objectID_)});
    return context->fetchResolved(request, nullptr);
}

void ManagedObject::linkRelated(const std::shared_ptr<ManagedObject>& member,
                                std::size_t foreignKey) {
    // Writes this object's current ID into the member's foreign key; a null member is ignored.
    if (member) member->setValueAt(foreignKey, Value(objectID_));
}

void ManagedObject::unlinkRelated(const std::shared_ptr<ManagedObject>& member,
                                  std::size_t foreignKey) {
    // Clears the key only when it points at this object, so removing a member linked elsewhere
    // changes nothing.
    if (member && member->valueAt(foreignKey) == Value(objectID_))
        member->setValueAt(foreignKey, Value());
}

void ManagedObject::replaceRelated(EntityKind source, std::size_t foreignKey,
                                   const std::vector<std::shared_ptr<ManagedObject>>& members) {
    // Membership compares shared pointers, so a fetched member counts as kept only if it is the
    // very object passed in.
    for (const auto& current : relatedObjects(source, foreignKey)) {
        if (std::find(members.begin(), members.end(), current) == members.end()) {
            unlinkRelated(current, foreignKey);
        }
    }
    for (const auto& member : members) linkRelated(member, foreignKey);
}

void ManagedObject::replaceInverseToOne(EntityKind source, std::size_t foreignKey,
                                        const std::shared_ptr<ManagedObject>& member) {
    std::vector<std::shared_ptr<ManagedObject>> members;
    // A null member leaves the list empty, which unlinks every record now pointing here.
    if (member) members.push_back(member);
    replaceRelated(source, foreignKey, members);
}

}  // namespace data
