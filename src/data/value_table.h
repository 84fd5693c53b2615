#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/store_value.h"

namespace data {

// Chosen attribute values of many records, one row per record and one column per attribute,
// kept in one block: what a screen reads when it needs a few values of thousands of records
// and none of the records themselves.
struct ValueTable {
    std::size_t width = 0;
    std::vector<Value> cells;  // row by row

    std::size_t rows() const { return width == 0 ? 0 : cells.size() / width; }
    const Value& at(std::size_t row, std::size_t column) const {
        return cells[row * width + column];
    }
};

// The number a value of a real or date attribute holds, and of an integer, boolean or to-one
// attribute; absent reads as 0, as the records' own getters read it.
double realOf(const Value& value);
std::int64_t integerOf(const Value& value);

}  // namespace data
