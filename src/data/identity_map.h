#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace data {

class ManagedObject;

// The objects one context has registered for one entity, by record ID. Open addressing with
// linear probing: a whole track of samples registers without an allocation per object, and a
// lookup reads one contiguous slot array. Slot addresses change when the map grows: keep no
// pointer into it across an insertion. Not thread-safe; used by its context's thread only.
class IdentityMap {
  public:
    // The registered object with this ID, or nullptr.
    const std::shared_ptr<ManagedObject>* find(std::int64_t id) const;
    // Registers `object` under `id`, replacing an object registered there before.
    void insert(std::int64_t id, std::shared_ptr<ManagedObject> object);
    void erase(std::int64_t id);
    // Makes room for `count` objects in all, so that registering them does not grow the map.
    void reserve(std::size_t count);
    void clear();

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    template <class Visit>
    void forEach(Visit&& visit) const {
        for (const auto& slot : slots_) {
            if (slot.object) visit(slot.object);
        }
    }

  private:
    struct Slot {
        std::int64_t id = 0;
        std::shared_ptr<ManagedObject> object;  // empty: a free slot
    };

    std::size_t home(std::int64_t id) const;
    void grow(std::size_t capacity);

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};

}  // namespace data
