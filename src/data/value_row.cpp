/*
 * Reads numbers from stored values, with absent read as 0; realOf also widens integers, while
 * integerOf gives 0 for a real or text.
 */
#include "data/value_row.h"

namespace data {

double realOf(const Value& value) {
    if (const auto* real = std::get_if<double>(&value)) return *real;
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return static_cast<double>(*integer);
    return 0;
}

std::int64_t integerOf(const Value& value) {
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return *integer;
    return 0;
}

}  // namespace data
