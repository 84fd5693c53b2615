/*
 * Decodes pictures from memory with libvips. load starts the library once, decodes the whole image
 * right away and turns a library exception into an error text. decodeImage keeps the original
 * bytes with the size, and uprightPngFittingWithin turns the picture by its orientation tag,
 * shrinks it so the longer side is at most maxSide, and encodes it as PNG.
 */
#include "platform/image.h"

#include <vips/vips8>

#include <algorithm>

namespace platform {

namespace {

bool startVips(std::string* error) {
    // The static initialiser runs once per process, even across threads; a failed start is
    // remembered, so every later call fails the same way.
    static const bool started = [] {
        if (VIPS_INIT("quenta") != 0) return false;
        // One worker is plenty for phone-sized pictures and keeps the process's threads few.
        vips_concurrency_set(1);
        return true;
    }();
    if (!started && error) *error = "the image library could not start";
    return started;
}

std::optional<vips::VImage> load(std::string_view bytes, std::string* error) {
    if (!startVips(error)) return std::nullopt;
    try {
        auto image = vips::VImage::new_from_buffer(bytes.data(), bytes.size(), "",
                                                   vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
        // Decode now, so that damaged data fails here rather than half way through later work.
        image = image.copy_memory();
        return image;
    } catch (const vips::VError& failure) {
        // Clears the library's own error log so that messages from this failure do not pile up
        // into the next.
        vips_error_clear();
        if (error) *error = std::string("not a picture: ") + failure.what();
        return std::nullopt;
    }
}

}  // namespace

std::optional<Image> decodeImage(std::string_view bytes, std::string* error) {
    auto image = load(bytes, error);
    if (!image) return std::nullopt;
    // The original bytes are kept, not decoded pixels; decoding here only proves they are a
    // picture and gives the size.
    return Image{image->width(), image->height(), std::string(bytes)};
}

std::optional<std::string> uprightPngFittingWithin(std::string_view bytes, int maxSide, std::string* error) {
    auto image = load(bytes, error);
    if (!image) return std::nullopt;
    try {
        vips::VImage upright = image->autorot();
        const int longer = std::max(upright.width(), upright.height());
        // For example 4000 by 3000 with maxSide 1000 gives a factor of 0.25, so 1000 by 750; a
        // picture already within the limit is never enlarged.
        if (longer > maxSide) upright = upright.resize(static_cast<double>(maxSide) / longer);
        void* buffer = nullptr;
        size_t size = 0;
        upright.write_to_buffer(".png", &buffer, &size);
        std::string png(static_cast<const char*>(buffer), size);
        // The buffer belongs to the library; once copied into the string it is released with
        // g_free.
        g_free(buffer);
        return png;
    } catch (const vips::VError& failure) {
        vips_error_clear();
        if (error) *error = std::string("cannot convert the picture: ") + failure.what();
        return std::nullopt;
    }
}

}  // namespace platform
