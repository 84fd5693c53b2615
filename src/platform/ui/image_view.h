#pragma once

#include <string>

#include "platform/ui/view.h"

namespace platform::ui {

// One image of the image set, scaled into the frame. Main thread only.
class ImageView : public View {
  public:
    ImageView(Rect frame, std::string image);

    const std::string& image() const { return image_; }
    void setImage(std::string image);

  protected:
    void describe(nlohmann::json& json) const override;

  private:
    std::string image_;
};

}  // namespace platform::ui
