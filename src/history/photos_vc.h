#pragma once

#include <memory>
#include <vector>

#include "data/photo.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/web_page_view.h"

// The photos of an activity at full size, one under the other, in the order given. A photo whose
// file is gone is left out. Main thread only.
class SMPhotosVC : public platform::ui::ViewController {
  public:
    static constexpr const char* kTitleKey = "photos.title";
    static constexpr const char* kPageUrl = "/pages/photos.html";
    static constexpr const char* kShowPhotosCall = "showPhotos";

    explicit SMPhotosVC(std::vector<std::shared_ptr<SMPhoto>> photos);

    void setImagesArray(std::vector<std::shared_ptr<SMPhoto>> photos);
    const std::shared_ptr<platform::ui::WebPageView>& page() const { return page_; }

    void viewDidLoad() override;

  private:
    void showPhotos();

    std::vector<std::shared_ptr<SMPhoto>> photos_;
    std::shared_ptr<platform::ui::WebPageView> page_;
};
