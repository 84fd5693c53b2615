#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "data/object_model.h"
#include "data/store_value.h"

namespace data {

// One attribute value in eight bytes: an integer (integer, boolean and to-one attributes), a
// real (real and date attributes), or the record's own copy of a text (text and bytes
// attributes: the size, then the bytes, in one allocation). The attribute's type says which
// member is live; whether the value is absent is kept apart, in the record's mask.
union PackedValue {
    std::int64_t integer;
    double real;
    char* text;
};

enum class StoredKind : std::uint8_t { Integer, Real, Text };
StoredKind storedKind(AttributeType type);

// The attribute values of one record, packed: a loaded position sample costs about what it
// holds, where a `Value` per attribute took five times that. The slots come from the holder
// (see ValueArena); the texts belong to this record and go with `release`.
//
// Every value is held in the kind its attribute stores, converted as the store converts a value
// it is handed (see normalizedValue), so a record reads the same before and after a save.
// Attribute positions are below 64. One thread, like the record.
class RecordValues {
  public:
    RecordValues() = default;
    RecordValues(const RecordValues&) = delete;
    RecordValues& operator=(const RecordValues&) = delete;

    // Takes `slots`, one per attribute, all absent. Texts held before must have been released.
    void bind(std::shared_ptr<PackedValue[]> slots, std::size_t count);
    bool isBound() const { return slots_ != nullptr; }
    // Frees the texts; `types` are the record's attribute types.
    void release(const std::vector<AttributeType>& types);

    bool isAbsent(std::size_t index) const { return (absent_ >> index) & 1; }
    std::int64_t integer(std::size_t index) const { return slots_[index].integer; }
    double real(std::size_t index) const { return slots_[index].real; }
    std::string_view text(std::size_t index) const;

    // The value as the generic form holds it.
    Value get(AttributeType type, std::size_t index) const;
    // Whether the slot holds exactly `value` (already in the attribute's kind).
    bool holds(AttributeType type, std::size_t index, const Value& value) const;
    // Stores `value`, first converted to the attribute's kind.
    void set(AttributeType type, std::size_t index, const Value& value);

    void setAbsent(AttributeType type, std::size_t index);
    void setInteger(std::size_t index, std::int64_t value);
    void setReal(std::size_t index, double value);
    // For text and bytes attributes.
    void setText(std::size_t index, std::string_view value);

  private:
    std::shared_ptr<PackedValue[]> slots_;
    std::uint64_t absent_ = 0;
};

}  // namespace data
