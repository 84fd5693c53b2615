#pragma once

#include <memory>

#include "maps/route_content.h"
#include "platform/ui/label_view.h"
#include "platform/ui/map_view.h"
#include "platform/ui/view_controller.h"

class SMActivity;

// The route map of a past activity: its route with the split, photo, start and end markers over
// the chosen map, framed to the route, with pan and zoom. An activity without a route says so.
// Main thread only.
class SMMapKitVC : public platform::ui::ViewController {
  public:
    static constexpr const char* kTitleKey = "maps.route.title";
    static constexpr const char* kNoRouteKey = "maps.route.none";
    static constexpr platform::ui::Rect kMapFrame{0, 64, 320, 416};
    static constexpr double kInitialZoom = 14;

    explicit SMMapKitVC(std::shared_ptr<SMActivity> activity);
    static std::shared_ptr<SMMapKitVC> initVCWithActivity(std::shared_ptr<SMActivity> activity);

    void viewDidLoad() override;

    const std::shared_ptr<SMActivity>& activity() const { return activity_; }
    const SMRouteContent& routeContent() const { return content_; }
    // The map, or none when the activity has no route.
    const std::shared_ptr<platform::ui::MapView>& mapView() const { return mapView_; }

  private:
    std::shared_ptr<SMActivity> activity_;
    SMRouteContent content_;
    std::shared_ptr<platform::ui::MapView> mapView_;
};
