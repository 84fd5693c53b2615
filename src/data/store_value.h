#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace data {

// One stored attribute value as the object store keeps it in memory: absent, an integer (also
// booleans and the identifiers of related records), a real (also dates, in seconds since 1970),
// or text (also raw bytes).
using Value = std::variant<std::monostate, std::int64_t, double, std::string>;

inline bool isNull(const Value& value) {
    return std::holds_alternative<std::monostate>(value);
}

// Numbers compare by value whatever their kind; text compares byte-wise; absent equals only
// absent. Returns <0, 0, >0, or nothing when the two cannot be ordered (absent against a value,
// a number against text).
int compareValues(const Value& left, const Value& right, bool* comparable);

}  // namespace data
