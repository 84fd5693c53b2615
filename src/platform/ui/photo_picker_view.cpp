#include "platform/ui/photo_picker_view.h"

#include "platform/crypto.h"
#include "platform/ui/json_fields.h"

namespace platform::ui {

namespace {

// The longest base64 text of a photo that may be taken, with room for line breaks.
constexpr std::size_t kMaximumEncodedLength =
    (PhotoPickerView::kMaximumPhotoBytes + 2) / 3 * 4 + PhotoPickerView::kMaximumPhotoBytes / 32;

}  // namespace

PhotoPickerView::PhotoPickerView(Rect frame, std::string title)
    : View("photoPicker", frame), title_(std::move(title)) {}

void PhotoPickerView::setTitle(std::string title) {
    title_ = std::move(title);
    setNeedsDisplay();
}

bool PhotoPickerView::handleEvent(const std::string& event, const nlohmann::json& action,
                                  std::string& error) {
    if (event != "photo") return View::handleEvent(event, action, error);
    const auto* mime = stringField(action, "mime");
    const auto* data = stringField(action, "data");
    if (!mime || mime->empty() || !data) {
        error = "a photo needs its mime type and its data";
        return false;
    }
    // Checked before decoding, so that an absurd upload costs no second copy.
    if (data->size() > kMaximumEncodedLength) {
        error = "the photo is larger than 15 MB";
        return false;
    }
    auto bytes = crypto::base64Decode(*data);
    if (!bytes) {
        error = "the photo data is not base64";
        return false;
    }
    if (bytes->empty()) {
        error = "the photo is empty";
        return false;
    }
    if (bytes->size() > kMaximumPhotoBytes) {
        error = "the photo is larger than 15 MB";
        return false;
    }
    if (!onPhoto_) {
        error = "nothing takes photos here";
        return false;
    }
    // The owner may take this view away; the handler runs from a copy.
    auto handler = onPhoto_;
    return handler(std::string(bytes->begin(), bytes->end()), *mime, error);
}

void PhotoPickerView::describe(nlohmann::json& json) const {
    json["title"] = title_;
}

}  // namespace platform::ui
