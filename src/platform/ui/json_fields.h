#pragma once

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace platform::ui {

// The field `key` of a JSON object from outside as a T, or `fallback` when it is missing or of
// another type. Never throws.
template <typename T>
T fieldOr(const nlohmann::json& object, const char* key, T fallback) {
    if (!object.is_object()) return fallback;
    const auto found = object.find(key);
    if (found == object.end()) return fallback;
    if constexpr (std::is_same_v<T, std::string>) {
        if (!found->is_string()) return fallback;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!found->is_boolean()) return fallback;
    } else if constexpr (std::is_integral_v<T>) {
        if (!found->is_number_integer()) return fallback;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!found->is_number()) return fallback;
    }
    return found->get<T>();
}

// A finite number in field `key`, or none.
inline std::optional<double> finiteNumberField(const nlohmann::json& object, const char* key) {
    const double value = fieldOr<double>(object, key, std::numeric_limits<double>::quiet_NaN());
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace platform::ui
