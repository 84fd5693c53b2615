/*
 * A view that holds one image name, sends it to the page in its description and asks for a redraw
 * only when the name changes.
 */
#include "platform/ui/image_view.h"

namespace platform::ui {

ImageView::ImageView(Rect frame, std::string image)
    : View("image", frame), image_(std::move(image)) {}

void ImageView::setImage(std::string image) {
    if (image_ == image) return;
    image_ = std::move(image);
    setNeedsDisplay();
}

void ImageView::describe(nlohmann::json& json) const {
    json["image"] = image_;
}

}  // namespace platform::ui
