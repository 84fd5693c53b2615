#pragma once

#include <nlohmann/json.hpp>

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

}  // namespace platform::ui
