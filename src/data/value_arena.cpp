/*
 * Hands out per-object slices of a shared value block, each slice sharing ownership of it, and
 * starts a larger block once one is used up.
 */
#include "data/value_arena.h"

#include <algorithm>

namespace data {

namespace {
constexpr std::size_t kFirstBlockObjects = 8;
constexpr std::size_t kLargestBlockObjects = 64;
}  // namespace

std::shared_ptr<PackedValue[]> ValueArena::take() {
    if (taken_ == objectsInBlock_) {
        // Block sizes run 8, 16, 32, 64, 64 objects: the first call doubles 0 and is raised to 8.
        objectsInBlock_ = std::clamp(objectsInBlock_ * 2, kFirstBlockObjects, kLargestBlockObjects);
        block_ = std::make_shared<PackedValue[]>(objectsInBlock_ * valuesPerObject_);
        taken_ = 0;
    }
    return std::shared_ptr<PackedValue[]>(block_, block_.get() + taken_++ * valuesPerObject_);
}

}  // namespace data
