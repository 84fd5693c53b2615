#pragma once

#include <nlohmann/json.hpp>

namespace platform::ui {

// Screen geometry in points of a 320-point-wide phone screen; y grows downwards.
struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool operator==(const Rect&) const = default;
};

// Colour components from 0 to 1.
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
    static Color gray(double white, double alpha = 1) { return {white, white, white, alpha}; }
    bool operator==(const Color&) const = default;
};

inline constexpr double kScreenWidth = 320;
inline constexpr double kScreenHeight = 480;

// These are written member by member: the state of a screen holds hundreds of them and is built
// ten times a second, and an initializer list costs several temporary values per member.
inline nlohmann::json toJson(const Rect& rect) {
    nlohmann::json json;
    json["x"] = rect.x;
    json["y"] = rect.y;
    json["width"] = rect.width;
    json["height"] = rect.height;
    return json;
}
inline nlohmann::json toJson(const Point& point) {
    nlohmann::json json;
    json["x"] = point.x;
    json["y"] = point.y;
    return json;
}
inline nlohmann::json toJson(const Color& color) {
    nlohmann::json json;
    json["r"] = color.red;
    json["g"] = color.green;
    json["b"] = color.blue;
    json["a"] = color.alpha;
    return json;
}

}  // namespace platform::ui
