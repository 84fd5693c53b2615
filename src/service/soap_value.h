#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/date.h"

class SoapObject;
struct SoapEntry;

using SoapBytes = std::vector<std::uint8_t>;
using SoapDictionary = std::vector<SoapEntry>;  // keys in insertion order, each key once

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
    using Variant = std::variant<std::monostate, std::string, bool, std::int16_t, std::int32_t, std::int64_t, float,
                                 double, platform::Date, SoapBytes, SoapDecimal, std::shared_ptr<SoapObject>,
                                 SoapDictionary, SoapNull, SoapNil, SoapLiteral>;
    Variant value;

    SoapValue() = default;
    template <typename T>
        requires std::is_constructible_v<Variant, T&&>
    SoapValue(T&& v) : value(std::forward<T>(v)) {}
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
