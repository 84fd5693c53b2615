/*
 * Shows a past activity's route on a map. `viewDidLoad` builds the route content once in the
 * current distance unit. Without a route, only a message label is added; otherwise a map is
 * centred on the route's start at `kInitialZoom`, set to fit the route, and drawn.
 */
#include "maps/map_kit_vc.h"

#include "data/activity.h"
#include "data/unit.h"
#include "maps/route_map_view.h"
#include "platform/environment.h"

namespace {

constexpr platform::ui::Rect kNoRouteFrame{20, 120, 280, 80};

}  // namespace

SMMapKitVC::SMMapKitVC(std::shared_ptr<SMActivity> activity) : activity_(std::move(activity)) {
    setTitle(platform::localizedString(kTitleKey));
}

std::shared_ptr<SMMapKitVC> SMMapKitVC::initVCWithActivity(std::shared_ptr<SMActivity> activity) {
    return std::make_shared<SMMapKitVC>(std::move(activity));
}

void SMMapKitVC::viewDidLoad() {
    const int unit = SMUnit::getCurrentDistanceUnit();
    // With no activity, `content_` stays as default-built.
    if (activity_) content_ = SMRouteContentBuilder::routeOfActivity(*activity_, unit, true);
    if (!content_.hasRoute()) {
        auto label = std::make_shared<platform::ui::LabelView>(
            kNoRouteFrame, platform::localizedString(kNoRouteKey));
        label->setLines(0);
        label->setAlignment(platform::ui::TextAlignment::center);
        label->setFont(17, false);
        addSubview(label);
        // `mapView_` stays null on this path, as its accessor notes.
        return;
    }
    mapView_ = makeRouteMapView(kMapFrame, unit);
    // `start()` is dereferenced only after `hasRoute()` has passed.
    mapView_->setRegion(*content_.start(), kInitialZoom);
    mapView_->setFitRoute(true);
    showRouteContent(*mapView_, content_);
    addSubview(mapView_);
}
