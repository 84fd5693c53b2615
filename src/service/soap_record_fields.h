/*
 * Writes and reads record fields from one table of SoapField entries, each pairing an element name
 * with a pointer to a member. Both functions walk the table in its order and use std::visit with
 * if constexpr, so the member's type alone picks how a value becomes element text and how element
 * text becomes the value again. Optional text and dates that are unset are left out on write and
 * read back as nothing, so such a field survives a write and read unchanged.
 */
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "platform/date.h"
#include "platform/xml.h"
#include "service/soap.h"

// The field table of a record type: name and member, in the order the record is written. One
// table drives both writing and reading, so the two cannot drift apart.
template <typename Record>
struct SoapField {
    const char* name;
    std::variant<std::int32_t Record::*, std::int16_t Record::*, std::int64_t Record::*,
                 double Record::*, bool Record::*, std::optional<std::string> Record::*,
                 std::optional<platform::Date> Record::*>
        member;
};

// The fields as child elements; text and dates only when set.
template <typename Record>
std::string serializeFields(const Record& record, std::span<const SoapField<Record>> fields) {
    std::string text;
    for (const auto& field : fields) {
        const std::string name = field.name;
        // Appends one child element; the name goes in as given, and only text values are escaped
        // before reaching here.
        const auto element = [&](const std::string& value) {
            text += "<" + name + ">" + value + "</" + name + ">";
        };
        std::visit(
            [&](auto member) {
                using T = std::decay_t<decltype(record.*member)>;
                const auto& value = record.*member;
                if constexpr (std::is_same_v<T, std::optional<std::string>>) {
                    // Text is escaped on write, while readFields assigns whatever
                    // Soap::getNodeValue returns without further handling here.
                    if (value) element(Soap::escapeXml(*value));
                } else if constexpr (std::is_same_v<T, std::optional<platform::Date>>) {
                    if (value) element(Soap::getDateString(*value));
                } else if constexpr (std::is_same_v<T, bool>) {
                    element(value ? "true" : "false");
                } else if constexpr (std::is_same_v<T, double>) {
                    char buffer[64];
                    // The %f conversion writes six decimals, e.g. 2.5 becomes "2.500000".
                    std::snprintf(buffer, sizeof buffer, "%f", value);
                    element(buffer);
                } else {
                    // Reached by the three integer widths; std::to_string gives plain decimal,
                    // e.g. -7 becomes "-7".
                    element(std::to_string(value));
                }
            },
            field.member);
    }
    return text;
}

// Fills the fields from a reply element; a missing value leaves 0, false or nothing.
template <typename Record>
void readFields(Record& record, const platform::xml::Node& node,
                std::span<const SoapField<Record>> fields) {
    for (const auto& field : fields) {
        // Nothing when the element is absent; each branch below maps that to its member type's
        // empty value.
        const auto text = Soap::getNodeValue(node, field.name);
        std::visit(
            [&](auto member) {
                using T = std::decay_t<decltype(record.*member)>;
                auto& value = record.*member;
                if constexpr (std::is_same_v<T, std::optional<std::string>>) {
                    value = text;
                } else if constexpr (std::is_same_v<T, std::optional<platform::Date>>) {
                    value = text ? Soap::dateFromString(*text) : std::nullopt;
                } else if constexpr (std::is_same_v<T, bool>) {
                    // A missing element and a false text both read as false.
                    value = text && Soap::boolValue(*text);
                } else if constexpr (std::is_same_v<T, double>) {
                    value = text ? Soap::doubleValue(*text) : 0.0;
                } else if constexpr (std::is_same_v<T, std::int64_t>) {
                    value = text ? Soap::integerValue(*text) : 0;
                } else {
                    // Left for the 16- and 32-bit members: both are read through intValue and then
                    // cast to the member's width.
                    value = text ? static_cast<T>(Soap::intValue(*text)) : T{};
                }
            },
            field.member);
    }
}
