/*
 * Turns a value tree into JSON text in two passes. resolve replaces every record with its JSON
 * form and yields one nlohmann::json. write then prints that tree by hand so that separators and
 * indentation follow the writer's modes. A failure in either pass ends the whole call with nothing
 * returned.
 */
#include "data/json_writer.h"

#include <cmath>

using nlohmann::json;

std::optional<json> SMJSONWriter::resolve(const SMJSONValue& value, std::string* error) const {
    if (const auto* plain = std::get_if<json>(&value.value())) return *plain;
    if (const auto* entity =
            std::get_if<std::shared_ptr<const data::ManagedObject>>(&value.value())) {
        // An empty record pointer is written as null rather than failing.
        if (!*entity) return json(nullptr);
        auto form = entityMode_ ? (*entity)->entityProxyForJson() : (*entity)->proxyForJson();
        if (!form) {
            if (error) {
                *error = kUnsupportedObjectError;
                error->replace(error->find("%@"), 2, (*entity)->entityName());
            }
            return std::nullopt;
        }
        // Only the top-level members of the form are filtered; nulls nested inside them stay.
        json present = json::object();
        for (auto& [key, member] : form->items()) {
            if (!member.is_null()) present[key] = std::move(member);
        }
        return present;
    }
    // The first element that fails aborts the whole array, and with it the whole output.
    if (const auto* items = std::get_if<SMJSONValue::Array>(&value.value())) {
        json array = json::array();
        for (const auto& item : *items) {
            auto resolved = resolve(item, error);
            if (!resolved) return std::nullopt;
            array.push_back(std::move(*resolved));
        }
        return array;
    }
    // Object is the one alternative left, since the other three returned above. nlohmann::json
    // keeps object keys sorted, so members come out in key order, and a repeated key keeps its
    // last value.
    json object = json::object();
    for (const auto& [key, member] : std::get<SMJSONValue::Object>(value.value())) {
        auto resolved = resolve(member, error);
        if (!resolved) return std::nullopt;
        object[key] = std::move(*resolved);
    }
    return object;
}

void SMJSONWriter::newLine(int depth, std::string& out) const {
    if (!humanReadable_) return;
    out += '\n';
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
}

bool SMJSONWriter::write(const json& value, int depth, std::string& out, std::string* error) const {
    if (value.is_object() || value.is_array()) {
        const bool object = value.is_object();
        out += object ? '{' : '[';
        bool first = true;
        for (const auto& [key, member] : value.items()) {
            if (!first) out += ',';
            first = false;
            newLine(depth + 1, out);
            if (object) {
                // Dumping the key as a JSON string adds the quotes and the escapes.
                out += json(key).dump();
                out += humanReadable_ ? " : " : ":";
            }
            if (!write(member, depth + 1, out, error)) return false;
        }
        // An empty container stays on one line, as {} or [].
        if (!first) newLine(depth, out);
        out += object ? '}' : ']';
        return true;
    }
    // Caught here so that infinity and NaN fail with a reason instead of being written.
    if (value.is_number_float() && !std::isfinite(value.get<double>())) {
        if (error) *error = "a number that is not finite cannot be written as JSON";
        return false;
    }
    // Invalid UTF-8 in strings is replaced rather than making dump throw.
    out += value.dump(-1, ' ', false, json::error_handler_t::replace);
    return true;
}

std::optional<std::string> SMJSONWriter::stringWithObject(const SMJSONValue& value,
                                                          std::string* error) const {
    const auto resolved = resolve(value, error);
    if (!resolved) return std::nullopt;
    std::string out;
    if (!write(*resolved, 0, out, error)) return std::nullopt;
    return out;
}

// A fresh writer, so human-readable mode is always off.
std::optional<std::string> SMJSONWriter::JSONFragmentAsEntity(const SMJSONValue& value,
                                                              std::string* error) {
    SMJSONWriter writer;
    writer.setEntityMode(true);
    return writer.stringWithObject(value, error);
}
