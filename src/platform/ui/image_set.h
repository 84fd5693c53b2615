#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform::ui {

// The screens name their images as the drawings were first named ("arrow.png"). Our own image
// set lives in resources/images: a name is drawn from the SVG file of the same stem when there is
// one ("arrow.svg"), else from the file of exactly that name. Names are plain file names; anything
// with a path separator or a leading dot is no image.
std::optional<std::filesystem::path> imageFile(const std::string& name);

// Whether `name` is a plain file name an image may have.
bool isImageName(const std::string& name);

}  // namespace platform::ui
