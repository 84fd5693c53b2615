#pragma once

#include <cstddef>
#include <memory>

#include "data/record_values.h"

namespace data {

// The value slots of objects read together, carved from shared blocks: one allocation serves
// many objects instead of one each. A block lives while any object holding part of it lives, so
// blocks start small and grow with the read up to a bound: a few objects kept from a long track
// hold a small block each, not the whole track. One thread.
class ValueArena {
  public:
    explicit ValueArena(std::size_t valuesPerObject) : valuesPerObject_(valuesPerObject) {}

    // `valuesPerObject` slots for one object; the pointer also owns their block.
    std::shared_ptr<PackedValue[]> take();

  private:
    std::size_t valuesPerObject_;
    std::shared_ptr<PackedValue[]> block_;
    std::size_t objectsInBlock_ = 0;
    std::size_t taken_ = 0;
};

}  // namespace data
