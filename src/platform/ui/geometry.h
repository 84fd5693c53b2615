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

inline nlohmann::json toJson(const Rect& rect) {
    return {{"x", rect.x}, {"y", rect.y}, {"width", rect.width}, {"height", rect.height}};
}
inline nlohmann::json toJson(const Point& point) {
    return {{"x", point.x}, {"y", point.y}};
}
inline nlohmann::json toJson(const Color& color) {
    return {{"r", color.red}, {"g", color.green}, {"b", color.blue}, {"a", color.alpha}};
}

}  // namespace platform::ui
