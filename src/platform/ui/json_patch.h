#pragma once

#include <nlohmann/json.hpp>

namespace platform::ui {

// The JSON Patch (RFC 6902) that turns `from` into `to`: "add", "remove" and "replace" operations
// with JSON-pointer paths, applied in order. Objects are compared key by key and arrays element
// by element (a longer array gains elements at its end, a shorter one loses them from its end), so
// a screen whose texts changed costs one small operation per text. Each node is visited once.
nlohmann::json jsonPatch(const nlohmann::json& from, const nlohmann::json& to);

}  // namespace platform::ui
