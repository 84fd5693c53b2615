/*
 * Turns fetch requests into SQL and into in-memory checks that agree with it. storedValue converts
 * typed arguments into the store's value kinds. resolveRequest maps attribute names to indices
 * once, and its result feeds two paths: whereClause and orderByClause build SQL with positional
 * parameters, while matches and sortsBefore apply the same conditions and order to records held in
 * memory.
 */
#include "data/predicate.h"

#include "data/managed_object.h"

namespace data {

Value storedValue(const std::shared_ptr<ManagedObject>& object) {
    // A null object gives a null value, so equality with it becomes IS NULL.
    return object ? Value(object->objectID()) : Value();
}
Value storedValue(platform::Date date) {
    // Dates are compared as real seconds since 1970.
    return Value(date.timeIntervalSince1970());
}
Value storedValue(bool flag) {
    return Value(std::int64_t{flag ? 1 : 0});
}
Value storedValue(std::int64_t number) {
    return Value(number);
}
Value storedValue(int number) {
    return Value(std::int64_t{number});
}
Value storedValue(double number) {
    return Value(number);
}
Value storedValue(const std::string& text) {
    return Value(text);
}
Value storedValue(const char* text) {
    return Value(std::string(text));
}

std::string quoted(const std::string& identifier) {
    std::string result = "\"";
    for (char c : identifier) {
        // Embedded quotes are doubled: a"b becomes "a""b".
        if (c == '"') result += '"';
        result += c;
    }
    return result + "\"";
}

std::optional<ResolvedRequest> resolveRequest(const FetchRequest& request, std::string* error) {
    ResolvedRequest resolved;
    resolved.entity = &ObjectModel::shared().entity(request.entity);
    auto index = [&](const std::string& name) -> std::optional<std::size_t> {
        auto found = resolved.entity->attributeIndex(name);
        if (!found && error) *error = "unknown attribute " + name + " of " + resolved.entity->name;
        return found;
    };
    // The first unknown name, in a condition or a sort, fails the whole request and is named in
    // error.
    for (const auto& condition : request.predicate.conditions()) {
        auto attribute = index(condition.attribute);
        if (!attribute) return std::nullopt;
        resolved.conditions.push_back({*attribute, condition.comparison, condition.value});
    }
    for (const auto& sort : request.sortDescriptors) {
        auto attribute = index(sort.attribute);
        if (!attribute) return std::nullopt;
        resolved.sorts.push_back({*attribute, sort.ascending});
    }
    return resolved;
}

// parameters receives pointers into the request's conditions, so the request must outlive their
// binding; no conditions gives an empty clause.
std::string whereClause(const ResolvedRequest& request, std::vector<const Value*>& parameters) {
    std::string sql;
    for (const auto& condition : request.conditions) {
        sql += sql.empty() ? " WHERE " : " AND ";
        sql += quoted(request.entity->attributes[condition.attribute].name);
        const bool null = isNull(condition.value);
        switch (condition.comparison) {
            case Comparison::Equal:
                // = NULL never holds in SQL, so a null value is tested with IS NULL and binds
                // nothing.
                sql += null ? " IS NULL" : " = ?";
                break;
            case Comparison::NotEqual:
                // IS NOT ? also counts a NULL column as different from a value, as matches() does
                // when values cannot be compared.
                sql += null ? " IS NOT NULL" : " IS NOT ?";
                break;
            case Comparison::Less:
                sql += " < ?";
                break;
            case Comparison::LessOrEqual:
                sql += " <= ?";
                break;
            case Comparison::Greater:
                sql += " > ?";
                break;
            case Comparison::GreaterOrEqual:
                sql += " >= ?";
                break;
        }
        // Ordering comparisons bind even a null value; SQL then matches no row, as matches() does.
        if (!null || (condition.comparison != Comparison::Equal &&
                      condition.comparison != Comparison::NotEqual)) {
            parameters.push_back(&condition.value);
        }
    }
    return sql;
}

std::string orderByClause(const ResolvedRequest& request) {
    std::string sql = " ORDER BY ";
    for (const auto& sort : request.sorts) {
        // Sorting by date descending gives ' ORDER BY "date" DESC, id ASC'; no sorts gives ' ORDER
        // BY id ASC'.
        sql += quoted(request.entity->attributes[sort.attribute].name) +
               (sort.ascending ? " ASC, " : " DESC, ");
    }
    // Ties keep creation order, so repeated fetches agree with each other and with memory.
    return sql + "id ASC";
}

bool matches(const ResolvedRequest& request, const ManagedObject& object) {
    // Every condition must hold, so a request without conditions matches every record.
    for (const auto& condition : request.conditions) {
        bool comparable = false;
        const int order =
            compareValues(object.valueAt(condition.attribute), condition.value, &comparable);
        bool holds = false;
        switch (condition.comparison) {
            case Comparison::Equal:
                // When the values cannot be compared, only NotEqual holds; a null condition value
                // fails every ordering test, as in SQL.
                holds = comparable && order == 0;
                break;
            case Comparison::NotEqual:
                holds = !comparable || order != 0;
                break;
            case Comparison::Less:
                holds = comparable && !isNull(condition.value) && order < 0;
                break;
            case Comparison::LessOrEqual:
                holds = comparable && !isNull(condition.value) && order <= 0;
                break;
            case Comparison::Greater:
                holds = comparable && !isNull(condition.value) && order > 0;
                break;
            case Comparison::GreaterOrEqual:
                holds = comparable && !isNull(condition.value) && order >= 0;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

bool sortsBefore(const ResolvedRequest& request, const ManagedObject& left,
                 const ManagedObject& right) {
    for (const auto& sort : request.sorts) {
        const Value& a = left.valueAt(sort.attribute);
        const Value& b = right.valueAt(sort.attribute);
        // Absent values come first in ascending order, as SQLite orders NULL.
        if (isNull(a) != isNull(b)) return isNull(a) == sort.ascending;
        bool comparable = false;
        const int order = compareValues(a, b, &comparable);
        if (order != 0) return sort.ascending ? order < 0 : order > 0;
    }
    // Ties fall back to object ID, matching the id ASC that ends orderByClause.
    return left.objectID() < right.objectID();
}

}  // namespace data
