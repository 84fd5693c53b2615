/*
 * Packs a record's attribute values into eight-byte slots, with a 64-bit mask marking absent
 * slots. Text and bytes values live in separately allocated copies owned by the record. setAbsent,
 * setText and release free a copy only while its absent bit is clear, and they update the mask in
 * the same step, so no copy is freed twice. get and holds read the slot as the kind its attribute
 * type maps to.
 */
#include "data/record_values.h"

#include <cstring>
#include <limits>
#include <stdexcept>

namespace data {

namespace {

using TextSize = std::uint32_t;

// Layout: a 32-bit size, then the bytes, with no terminator. "abc" becomes seven bytes, the size 3
// followed by a, b, c. A text too large for the size field throws before anything is allocated.
char* copyText(std::string_view text) {
    if (text.size() > std::numeric_limits<TextSize>::max()) {
        throw std::length_error("a stored text of 4 GiB or more");
    }
    const auto size = static_cast<TextSize>(text.size());
    char* copy = new char[sizeof size + text.size()];
    std::memcpy(copy, &size, sizeof size);
    // An empty text copies no bytes, so its buffer is only the size field.
    if (!text.empty()) std::memcpy(copy + sizeof size, text.data(), text.size());
    return copy;
}

std::string_view textOf(const char* copy) {
    TextSize size = 0;
    std::memcpy(&size, copy, sizeof size);
    return {copy + sizeof size, size};
}

}  // namespace

StoredKind storedKind(AttributeType type) {
    switch (type) {
        case AttributeType::Integer:
        case AttributeType::Boolean:
        case AttributeType::ToOne:
            return StoredKind::Integer;
        case AttributeType::Double:
        case AttributeType::Date:
            return StoredKind::Real;
        case AttributeType::String:
        case AttributeType::Bytes:
            return StoredKind::Text;
    }
    // Reached only for a value outside the enumeration.
    return StoredKind::Text;
}

void RecordValues::bind(std::shared_ptr<PackedValue[]> slots, std::size_t count) {
    slots_ = std::move(slots);
    // Sets one absent bit per attribute: count 3 gives 0b111. Shifting a 64-bit 1 by 64 is
    // undefined, which is why 64 or more gets all ones.
    absent_ = count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
}

void RecordValues::release(const std::vector<AttributeType>& types) {
    if (!slots_) return;
    for (std::size_t index = 0; index < types.size(); ++index) {
        // Only present text slots own a copy, while an absent slot may still hold an old pointer.
        if (storedKind(types[index]) == StoredKind::Text && !isAbsent(index)) {
            delete[] slots_[index].text;
        }
    }
    // Marking every slot absent keeps a later setAbsent or setText from freeing these copies
    // again. The slots stay bound.
    absent_ = ~std::uint64_t{0};
}

std::string_view RecordValues::text(std::size_t index) const {
    return textOf(slots_[index].text);
}

Value RecordValues::get(AttributeType type, std::size_t index) const {
    if (isAbsent(index)) return Value();
    switch (storedKind(type)) {
        case StoredKind::Integer:
            return Value(integer(index));
        case StoredKind::Real:
            return Value(real(index));
        case StoredKind::Text:
            return Value(std::string(text(index)));
    }
    return Value();
}

bool RecordValues::holds(AttributeType type, std::size_t index, const Value& value) const {
    // An absent slot matches only a null value, and a present slot never matches null.
    if (isAbsent(index)) return isNull(value);
    switch (storedKind(type)) {
        case StoredKind::Integer: {
            const auto* held = std::get_if<std::int64_t>(&value);
            return held && *held == integer(index);
        }
        case StoredKind::Real: {
            // Bit for bit, as the generic form compared: a NaN stays itself.
            const auto* held = std::get_if<double>(&value);
            return held && std::memcmp(held, &slots_[index].real, sizeof(double)) == 0;
        }
        case StoredKind::Text: {
            const auto* held = std::get_if<std::string>(&value);
            return held && *held == text(index);
        }
    }
    return false;
}

void RecordValues::set(AttributeType type, std::size_t index, const Value& value) {
    // Converts first, then picks the branch by the alternative normalizedValue produced, not by
    // the attribute type.
    const Value stored = normalizedValue(type, value);
    if (isNull(stored)) {
        setAbsent(type, index);
    } else if (const auto* integer = std::get_if<std::int64_t>(&stored)) {
        setInteger(index, *integer);
    } else if (const auto* real = std::get_if<double>(&stored)) {
        setReal(index, *real);
    } else {
        setText(index, std::get<std::string>(stored));
    }
}

void RecordValues::setAbsent(AttributeType type, std::size_t index) {
    if (isAbsent(index)) return;
    // Frees the copy before setting the bit, while the slot still owns it.
    if (storedKind(type) == StoredKind::Text) delete[] slots_[index].text;
    absent_ |= std::uint64_t{1} << index;
}

void RecordValues::setInteger(std::size_t index, std::int64_t value) {
    slots_[index].integer = value;
    absent_ &= ~(std::uint64_t{1} << index);
}

void RecordValues::setReal(std::size_t index, double value) {
    slots_[index].real = value;
    absent_ &= ~(std::uint64_t{1} << index);
}

void RecordValues::setText(std::size_t index, std::string_view value) {
    // Copying before freeing leaves the old text intact if copyText throws. It also keeps a view
    // into this very slot's text readable while it is copied.
    char* copy = copyText(value);
    if (!isAbsent(index)) delete[] slots_[index].text;
    slots_[index].text = copy;
    absent_ &= ~(std::uint64_t{1} << index);
}

}  // namespace data
