#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/object_model.h"
#include "data/store_value.h"
#include "platform/date.h"

namespace data {

class ManagedObject;

enum class Comparison { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

struct Condition {
    std::string attribute;
    Comparison comparison;
    Value value;
};

// The stored value of what a predicate compares with: a related record stands for its ID, a
// date for its seconds since 1970, a boolean for 0 or 1.
inline Value storedValue(const Value& value) {
    return value;
}
Value storedValue(const std::shared_ptr<ManagedObject>& object);
Value storedValue(platform::Date date);
Value storedValue(bool flag);
Value storedValue(std::int64_t number);
Value storedValue(int number);
Value storedValue(double number);
Value storedValue(const std::string& text);
Value storedValue(const char* text);

// Conditions that must all hold, each comparing one attribute with a value. An empty predicate
// matches every record. Equality with an absent value matches absent attributes, inequality
// counts an absent attribute as different, and an ordering never matches an absent attribute.
class Predicate {
public:
    Predicate() = default;

    template <class T>
    static Predicate where(std::string attribute, Comparison comparison, const T& value) {
        return Predicate().andWhere(std::move(attribute), comparison, value);
    }
    template <class T>
    Predicate andWhere(std::string attribute, Comparison comparison, const T& value) const {
        Predicate result = *this;
        result.conditions_.push_back({std::move(attribute), comparison, storedValue(value)});
        return result;
    }

    const std::vector<Condition>& conditions() const { return conditions_; }

private:
    std::vector<Condition> conditions_;
};

struct SortDescriptor {
    std::string attribute;
    bool ascending = true;
};

struct FetchRequest {
    EntityKind entity;
    Predicate predicate;
    std::vector<SortDescriptor> sortDescriptors;
};

// A predicate and sort order with attribute names resolved against an entity.
struct ResolvedCondition {
    std::size_t attribute;
    Comparison comparison;
    Value value;
};
struct ResolvedSort {
    std::size_t attribute;
    bool ascending;
};
struct ResolvedRequest {
    const EntityDescription* entity = nullptr;
    std::vector<ResolvedCondition> conditions;
    std::vector<ResolvedSort> sorts;
};

// Fails (nothing, with the reason in `error`) when an attribute is not one of the entity's.
std::optional<ResolvedRequest> resolveRequest(const FetchRequest& request, std::string* error);

// The WHERE and ORDER BY clauses (empty when none) with `?` for each condition value in order.
std::string whereClause(const ResolvedRequest& request, std::vector<const Value*>& parameters);
std::string orderByClause(const ResolvedRequest& request);

// The same tests applied to a record in memory.
bool matches(const ResolvedRequest& request, const ManagedObject& object);
bool sortsBefore(const ResolvedRequest& request, const ManagedObject& left,
                 const ManagedObject& right);

// A column or table name as SQL text.
std::string quoted(const std::string& identifier);

}  // namespace data
