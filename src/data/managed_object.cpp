#include "data/managed_object.h"

#include <algorithm>
#include <cassert>

#include "data/object_context.h"

namespace data {

namespace {
const Value kNoValue;
}  // namespace

ManagedObject::ManagedObject(EntityKind kind) : kind_(kind) {}

void ManagedObject::bindValues(std::shared_ptr<Value[]> values) const {
    values_ = std::move(values);
    valueCount_ = static_cast<std::uint32_t>(entity().attributes.size());
}

void ManagedObject::bindDefaultValues() const {
    const auto& defaults = entity().defaultValues;
    auto values = std::make_shared<Value[]>(defaults.size());
    std::copy(defaults.begin(), defaults.end(), values.get());
    bindValues(std::move(values));
}

std::vector<Value> ManagedObject::copyOfValues() const {
    if (!values_) bindDefaultValues();
    return std::vector<Value>(values_.get(), values_.get() + valueCount_);
}

const EntityDescription& ManagedObject::entity() const {
    return ObjectModel::shared().entity(kind_);
}

const Value& ManagedObject::valueAt(std::size_t attribute) const {
    if (context_) context_->processPendingMerges();
    if (!values_) bindDefaultValues();
    return attribute < valueCount_ ? values_[attribute] : kNoValue;
}

void ManagedObject::setValueAt(std::size_t attribute, Value value) {
    if (context_) context_->processPendingMerges();
    if (!values_) bindDefaultValues();
    assert(attribute < valueCount_ && attribute < 64);
    value = normalizedValue(entity().attributes[attribute].type, std::move(value));
    if (values_[attribute] == value) return;
    values_[attribute] = std::move(value);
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
    setValueAt(kDeleted, std::int64_t{deleted ? 1 : 0});
}

std::optional<std::string> ManagedObject::stringAt(std::size_t attribute) const {
    if (const auto* text = std::get_if<std::string>(&valueAt(attribute))) return *text;
    return std::nullopt;
}

void ManagedObject::setStringAt(std::size_t attribute, const std::optional<std::string>& value) {
    setValueAt(attribute, value ? Value(*value) : Value());
}

std::optional<std::int64_t> ManagedObject::optionalIntegerAt(std::size_t attribute) const {
    const Value& value = valueAt(attribute);
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return *integer;
    if (const auto* real = std::get_if<double>(&value)) return static_cast<std::int64_t>(*real);
    return std::nullopt;
}

std::int64_t ManagedObject::integerAt(std::size_t attribute) const {
    return optionalIntegerAt(attribute).value_or(0);
}

std::optional<double> ManagedObject::optionalDoubleAt(std::size_t attribute) const {
    const Value& value = valueAt(attribute);
    if (const auto* real = std::get_if<double>(&value)) return *real;
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return static_cast<double>(*integer);
    return std::nullopt;
}

double ManagedObject::doubleAt(std::size_t attribute) const {
    return optionalDoubleAt(attribute).value_or(0.0);
}

bool ManagedObject::boolAt(std::size_t attribute) const {
    return integerAt(attribute) != 0;
}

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
    const Value& value = valueAt(attribute);
    const auto* id = std::get_if<std::int64_t>(&value);
    if (!id || !context_) return nullptr;
    return context_->objectWithID(entity().attributes[attribute].target, *id);
}

void ManagedObject::setObjectAt(std::size_t attribute,
                                const std::shared_ptr<ManagedObject>& object) {
    assert(!object || object->entityKind() == entity().attributes[attribute].target);
    assert(!object || !context_ || !object->context_ || object->context_ == context_);
    setValueAt(attribute, object ? Value(object->objectID()) : Value());
}

std::vector<std::shared_ptr<ManagedObject>> ManagedObject::relatedObjects(
    EntityKind source, std::size_t foreignKey) const {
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
    if (member) member->setValueAt(foreignKey, Value(objectID_));
}

void ManagedObject::unlinkRelated(const std::shared_ptr<ManagedObject>& member,
                                  std::size_t foreignKey) {
    if (member && member->valueAt(foreignKey) == Value(objectID_))
        member->setValueAt(foreignKey, Value());
}

void ManagedObject::replaceRelated(EntityKind source, std::size_t foreignKey,
                                   const std::vector<std::shared_ptr<ManagedObject>>& members) {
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
    if (member) members.push_back(member);
    replaceRelated(source, foreignKey, members);
}

}  // namespace data
