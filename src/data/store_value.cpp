/*
 * Orders two stored values for comparisons made in memory: two numbers compare by value, two texts
 * byte by byte, two absent values as equal, and every other pairing only clears the caller's flag.
 */
#include "data/store_value.h"

namespace data {

namespace {

bool isNumber(const Value& value) {
    return std::holds_alternative<std::int64_t>(value) || std::holds_alternative<double>(value);
}

double asDouble(const Value& value) {
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return static_cast<double>(*integer);
    return std::get<double>(value);
}

template <class T>
int threeWay(const T& left, const T& right) {
    return left < right ? -1 : (right < left ? 1 : 0);
}

}  // namespace

int compareValues(const Value& left, const Value& right, bool* comparable) {
    *comparable = true;
    if (isNull(left) && isNull(right)) return 0;
    if (isNumber(left) && isNumber(right)) {
        // Two integers compare exactly, without passing through double.
        if (std::holds_alternative<std::int64_t>(left) &&
            std::holds_alternative<std::int64_t>(right)) {
            return threeWay(std::get<std::int64_t>(left), std::get<std::int64_t>(right));
        }
        // Mixed kinds compare as reals, so 2 against 2.5 gives -1.
        return threeWay(asDouble(left), asDouble(right));
    }
    if (std::holds_alternative<std::string>(left) && std::holds_alternative<std::string>(right)) {
        const int order = std::get<std::string>(left).compare(std::get<std::string>(right));
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
    *comparable = false;
    return 0;
}

}  // namespace data
