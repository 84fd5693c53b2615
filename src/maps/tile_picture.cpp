/*
 * Recognises tile pictures by their leading magic bytes and then checks that the data is complete.
 * The check looks at the trailing end mark for PNG and JPEG, and at the RIFF length for WebP. Only
 * then does it pay for a full decode.
 */
#include "maps/tile_picture.h"

#include <cstdint>

#include "platform/image.h"

namespace {

bool startsWith(std::string_view bytes, std::string_view prefix) {
    return bytes.substr(0, prefix.size()) == prefix;
}

bool endsWith(std::string_view bytes, std::string_view suffix) {
    return bytes.size() >= suffix.size() && bytes.substr(bytes.size() - suffix.size()) == suffix;
}

bool isWebP(std::string_view bytes) {
    // Requiring more than 12 bytes guarantees that the header fields read here, and later in
    // isWhole, exist.
    return startsWith(bytes, "RIFF") && bytes.size() > 12 && bytes.substr(8, 4) == "WEBP";
}

std::uint32_t littleEndian32(std::string_view bytes) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

// The picture's own end marks are where they belong: a download cut short lacks them, though
// decoders forgive it and draw half a tile.
bool isWhole(std::string_view bytes, const std::string& type) {
    if (type == "image/png") return endsWith(bytes, std::string_view("IEND\xae\x42\x60\x82", 8));
    if (type == "image/jpeg") return endsWith(bytes, "\xff\xd9");
    // Only WebP reaches this line. The RIFF size field counts the bytes after the 8-byte header,
    // so a field of 1000 means whole only at exactly 1008 bytes.
    return littleEndian32(bytes.substr(4, 4)) + 8 == bytes.size();
}

}  // namespace

std::string tilePictureType(std::string_view bytes) {
    if (startsWith(bytes, "\x89PNG\r\n\x1a\n")) return "image/png";
    if (startsWith(bytes, "\xff\xd8\xff")) return "image/jpeg";
    if (isWebP(bytes)) return "image/webp";
    return "";
}

bool isTilePicture(std::string_view bytes) {
    const auto type = tilePictureType(bytes);
    // The cheap byte checks come first. The decode runs only for data that already looks like a
    // complete picture.
    return !type.empty() && isWhole(bytes, type) && platform::decodeImage(bytes).has_value();
}
