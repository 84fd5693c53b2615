/*
 * Checks image names and finds their files in the images folder under the resources directory,
 * preferring an SVG with the same stem.
 */
#include "platform/ui/image_set.h"

#include <algorithm>

#include "platform/paths.h"

namespace platform::ui {

bool isImageName(const std::string& name) {
    // Accepts up to 128 characters of letters, digits, '_', '-', '.' and '@', not starting with a
    // dot; a slash is never accepted.
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-' || c == '.' || c == '@';
    });
}

std::optional<std::filesystem::path> imageFile(const std::string& name) {
    if (!isImageName(name)) return std::nullopt;
    const auto directory = resourcesDirectory() / "images";
    std::error_code ec;
    const auto svg = directory / (std::filesystem::path(name).stem().string() + ".svg");
    if (std::filesystem::is_regular_file(svg, ec)) return svg;
    const auto exact = directory / name;
    if (std::filesystem::is_regular_file(exact, ec)) return exact;
    return std::nullopt;
}

}  // namespace platform::ui
