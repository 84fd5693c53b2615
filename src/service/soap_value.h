#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/date.h"

class SoapObject;
struct SoapEntry;

using SoapBytes = std::vector<std::uint8_t>;

// Entries in insertion order, each key once. Its members are defined once SoapEntry is complete,
// so that a dictionary can sit inside a SoapValue that its entries hold.
class SoapDictionary {
  public:
    using const_iterator = std::vector<SoapEntry>::const_iterator;

    SoapDictionary();
    SoapDictionary(std::initializer_list<SoapEntry> entries);
    SoapDictionary(const SoapDictionary&);
    SoapDictionary(SoapDictionary&&) noexcept;
    SoapDictionary& operator=(const SoapDictionary&);
    SoapDictionary& operator=(SoapDictionary&&) noexcept;
    ~SoapDictionary();
    bool operator==(const SoapDictionary& other) const;

    bool empty() const;
    std::size_t size() const;
    const_iterator begin() const;
    const_iterator end() const;
    void push_back(SoapEntry entry);
    std::vector<SoapEntry>& entries() { return entries_; }

  private:
    std::vector<SoapEntry> entries_;
};

// A decimal number kept as its canonical text, so no digit is lost to binary floating point.
struct SoapDecimal {
    std::string text;
    bool operator==(const SoapDecimal&) const = default;
};
// An explicit null entry of a dictionary read from a reply.
struct SoapNull {
    bool operator==(const SoapNull&) const = default;
};
// A header to be written as a nil element.
struct SoapNil {
    bool operator==(const SoapNil&) const = default;
};
// A header written into the envelope exactly as given.
struct SoapLiteral {
    std::string value;
    bool operator==(const SoapLiteral&) const = default;
};

// One value of the SOAP layer: what a parameter holds, what a reply converts to. The empty
// state (std::monostate) is "nothing".
struct SoapValue {
    using Variant =
        std::variant<std::monostate, std::string, bool, std::int16_t, std::int32_t, std::int64_t,
                     float, double, platform::Date, SoapBytes, SoapDecimal,
                     std::shared_ptr<SoapObject>, SoapDictionary, SoapNull, SoapNil, SoapLiteral>;
    Variant value;

    SoapValue() = default;
    template <typename T>
    requires std::is_constructible_v<Variant, T&&> SoapValue(T&& v) : value(std::forward<T>(v)) {}
    SoapValue(const char* text) : value(std::string(text)) {}

    bool operator==(const SoapValue& other) const;

    bool isNothing() const { return std::holds_alternative<std::monostate>(value); }
    template <typename T>
    const T* get() const {
        return std::get_if<T>(&value);
    }
};

struct SoapEntry {
    std::string key;
    SoapValue value;
    bool operator==(const SoapEntry&) const = default;
};

// The entry of `key`, or nullptr.
const SoapValue* findEntry(const SoapDictionary& dictionary, const std::string& key);
// Sets `key` to `value`, replacing an entry of that key in place.
void setEntry(SoapDictionary& dictionary, const std::string& key, SoapValue value);

inline SoapDictionary::SoapDictionary() = default;
inline SoapDictionary::SoapDictionary(std::initializer_list<SoapEntry> entries)
    : entries_(entries) {}
inline SoapDictionary::SoapDictionary(const SoapDictionary&) = default;
inline SoapDictionary::SoapDictionary(SoapDictionary&&) noexcept = default;
inline SoapDictionary& SoapDictionary::operator=(const SoapDictionary&) = default;
inline SoapDictionary& SoapDictionary::operator=(SoapDictionary&&) noexcept = default;
inline SoapDictionary::~SoapDictionary() = default;
inline bool SoapDictionary::operator==(const SoapDictionary& other) const {
    return entries_ == other.entries_;
}
inline bool SoapDictionary::empty() const {
    return entries_.empty();
}
inline std::size_t SoapDictionary::size() const {
    return entries_.size();
}
inline SoapDictionary::const_iterator SoapDictionary::begin() const {
    return entries_.begin();
}
inline SoapDictionary::const_iterator SoapDictionary::end() const {
    return entries_.end();
}
inline void SoapDictionary::push_back(SoapEntry entry) {
    entries_.push_back(std::move(entry));
}
