#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

namespace platform::ui {

// Readers of fields of JSON objects from outside. None of them throws, whatever the JSON holds.

// The field `key` of a JSON object as a T, or none when it is missing or of another type. A whole
// number must fit T: a larger one is not cut down to some other index.
template <typename T>
std::optional<T> field(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    const auto found = object.find(key);
    if (found == object.end()) return std::nullopt;
    if constexpr (std::is_same_v<T, std::string>) {
        if (!found->is_string()) return std::nullopt;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!found->is_boolean()) return std::nullopt;
    } else if constexpr (std::is_integral_v<T>) {
        if (found->is_number_unsigned()) {
            const auto value = found->get<std::uint64_t>();
            if (!std::in_range<T>(value)) return std::nullopt;
            return static_cast<T>(value);
        }
        if (!found->is_number_integer()) return std::nullopt;
        const auto value = found->get<std::int64_t>();
        if (!std::in_range<T>(value)) return std::nullopt;
        return static_cast<T>(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!found->is_number()) return std::nullopt;
    }
    return found->get<T>();
}

// The field `key` as a T, or `fallback` when `field` gives none.
template <typename T>
T fieldOr(const nlohmann::json& object, const char* key, T fallback) {
    return field<T>(object, key).value_or(std::move(fallback));
}

// A finite number in field `key`, or none.
inline std::optional<double> finiteNumberField(const nlohmann::json& object, const char* key) {
    const auto value = field<double>(object, key);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

// The text in field `key` without copying it, or null when there is none.
inline const std::string* stringField(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return nullptr;
    return &found->get_ref<const std::string&>();
}

}  // namespace platform::ui
