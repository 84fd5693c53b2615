#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A decoded picture: its size in pixels and the encoded bytes it came from.
struct Image {
    int width = 0;
    int height = 0;
    std::string encoded;
};

// Pictures as the browser sends them (JPEG, PNG, WebP, ...), through libvips. Any thread.
// Bytes that are not a picture give nothing and the reason in `error`.
std::optional<Image> decodeImage(std::string_view bytes, std::string* error = nullptr);

// The picture turned upright by its orientation tag, scaled down (never up) so that its longer
// side is at most `maxSide` pixels, encoded as PNG.
std::optional<std::string> uprightPngFittingWithin(std::string_view bytes, int maxSide, std::string* error = nullptr);

}  // namespace platform
