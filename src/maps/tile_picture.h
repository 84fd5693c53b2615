#pragma once

#include <string>
#include <string_view>

// Whether `bytes` are a whole PNG, JPEG or WebP picture: the only kinds a tile may be. Anything
// else a server sends (an error page, a truncated download, a script) is not a tile.
bool isTilePicture(std::string_view bytes);

// The content type of a tile picture's bytes.
std::string tilePictureType(std::string_view bytes);
