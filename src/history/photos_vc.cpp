/*
 * Shows a list of photos in a web page view. Each photo's stored bytes are base64-encoded into a
 * PNG data URL, and the URLs go to the page's showPhotos call as one JSON array, in the given
 * order. The page exists only from viewDidLoad on, so photos set earlier are just kept until then.
 */
#include "history/photos_vc.h"

#include "platform/crypto.h"
#include "platform/environment.h"

namespace {

constexpr platform::ui::Rect kPageFrame{0, 64, 320, 416};

}  // namespace

SMPhotosVC::SMPhotosVC(std::vector<std::shared_ptr<SMPhoto>> photos) : photos_(std::move(photos)) {}

void SMPhotosVC::setImagesArray(std::vector<std::shared_ptr<SMPhoto>> photos) {
    photos_ = std::move(photos);
    // Before viewDidLoad there is no page yet; viewDidLoad shows the stored photos.
    if (page_) showPhotos();
}

void SMPhotosVC::viewDidLoad() {
    setTitle(platform::localizedString(kTitleKey));
    page_ = std::make_shared<platform::ui::WebPageView>(kPageFrame, kPageUrl);
    page_->setAnchor(platform::ui::Anchor::fill);
    addSubview(page_);
    showPhotos();
}

void SMPhotosVC::showPhotos() {
    // The stored files are PNG; the page gets them as data it shows, never as a path to fetch.
    auto images = nlohmann::json::array();
    for (const auto& photo : photos_) {
        const auto bytes = photo->loadData();
        // A photo whose data cannot be loaded is skipped, and the others keep their order.
        if (!bytes) continue;
        images.push_back("data:image/png;base64," +
                         platform::crypto::base64Encode(std::span(
                             reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size())));
    }
    // The page is reloaded before each call, so the new array replaces what was shown before.
    page_->load(kPageUrl);
    page_->call(kShowPhotosCall, nlohmann::json::array({std::move(images)}));
}
