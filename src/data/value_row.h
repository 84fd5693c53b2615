#pragma once

#include <cstdint>
#include <span>

#include "data/store_value.h"

namespace data {

// Chosen attribute values of one record, in the order they were asked for (see
// ObjectContext::fetchValues).
using ValueRow = std::span<const Value>;

// The number a value of a real or date attribute holds, and of an integer, boolean or to-one
// attribute; absent reads as 0, as the records' own getters read it.
double realOf(const Value& value);
std::int64_t integerOf(const Value& value);

}  // namespace data
