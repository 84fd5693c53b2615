#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/ui/view.h"

namespace platform::ui {

// A button that opens the phone's camera (a file chooser on a desktop). The chosen file comes
// back as base64 in a "photo" event with its `mime` type; the view decodes it and hands the bytes
// to its owner, which stores them (the photo store turns them upright and small). Data that is
// not base64, an empty file and one over kMaximumPhotoBytes are refused with the reason and never
// reach the owner. Main thread only.
class PhotoPickerView : public View {
  public:
    // Returns whether the photo was taken; otherwise the reason in `error`.
    using PhotoHandler =
        std::function<bool(const std::string& bytes, const std::string& mime, std::string& error)>;
    static constexpr std::size_t kMaximumPhotoBytes = 15 * 1024 * 1024;

    PhotoPickerView(Rect frame, std::string title);

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    void setOnPhoto(PhotoHandler handler) { onPhoto_ = std::move(handler); }

    bool handleEvent(const std::string& event, const nlohmann::json& action,
                     std::string& error) override;

  protected:
    void describe(nlohmann::json& json) const override;

  private:
    std::string title_;
    PhotoHandler onPhoto_;
};

}  // namespace platform::ui
