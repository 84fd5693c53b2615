#include "data/identity_map.h"

#include <bit>
#include <utility>

namespace data {

namespace {
// The map grows before more than half its slots are taken, so probe runs stay short.
constexpr std::size_t kMinimumCapacity = 16;
}  // namespace

std::size_t IdentityMap::home(std::int64_t id) const {
    // Fibonacci hashing: record IDs are consecutive, and the top bits of the product spread
    // them (and any stride between them) evenly over the slots.
    const std::uint64_t mixed = static_cast<std::uint64_t>(id) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(mixed >> (64 - std::countr_zero(slots_.size())));
}

const std::shared_ptr<ManagedObject>* IdentityMap::find(std::int64_t id) const {
    if (size_ == 0) return nullptr;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t index = home(id);; index = (index + 1) & mask) {
        const Slot& slot = slots_[index];
        if (!slot.object) return nullptr;
        if (slot.id == id) return &slot.object;
    }
}

void IdentityMap::insert(std::int64_t id, std::shared_ptr<ManagedObject> object) {
    if (!object) return;
    reserve(size_ + 1);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t index = home(id);; index = (index + 1) & mask) {
        Slot& slot = slots_[index];
        if (!slot.object) {
            slot.id = id;
            slot.object = std::move(object);
            ++size_;
            return;
        }
        if (slot.id == id) {
            slot.object = std::move(object);
            return;
        }
    }
}

void IdentityMap::erase(std::int64_t id) {
    if (size_ == 0) return;
    const std::size_t mask = slots_.size() - 1;
    std::size_t hole = home(id);
    while (slots_[hole].object && slots_[hole].id != id) hole = (hole + 1) & mask;
    if (!slots_[hole].object) return;
    slots_[hole].object.reset();
    --size_;
    // Backward-shift deletion: pull later members of the probe run into the hole when their
    // home is not between the hole and where they sit, so lookups never stop early.
    for (std::size_t next = (hole + 1) & mask; slots_[next].object; next = (next + 1) & mask) {
        const std::size_t wanted = home(slots_[next].id);
        const bool stays =
            hole <= next ? (hole < wanted && wanted <= next) : (hole < wanted || wanted <= next);
        if (stays) continue;
        slots_[hole] = std::move(slots_[next]);
        slots_[next].object.reset();
        hole = next;
    }
}

void IdentityMap::reserve(std::size_t count) {
    std::size_t capacity = slots_.empty() ? kMinimumCapacity : slots_.size();
    while (count * 2 > capacity) capacity *= 2;
    if (capacity != slots_.size()) grow(capacity);
}

void IdentityMap::clear() {
    slots_.clear();
    size_ = 0;
}

void IdentityMap::grow(std::size_t capacity) {
    std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(capacity));
    size_ = 0;
    for (auto& slot : old) {
        if (slot.object) insert(slot.id, std::move(slot.object));
    }
}

}  // namespace data
