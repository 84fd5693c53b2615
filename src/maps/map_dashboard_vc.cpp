/*
 * Supplies the live map of the recording screen. `initWithActivityRecorder` builds the object
 * under a `shared_ptr` and only then calls `loadView`, whose callbacks capture `weak_from_this`.
 * Location notifications update `position_`, and the route is reread on stats notifications or
 * once `kRouteRefreshSeconds` have passed. `show` marks the position on a copy of the route and
 * recentres while following. When the user pans, following stops and the follow button appears.
 */
#include "maps/map_dashboard_vc.h"

#include "data/unit.h"
#include "maps/route_map_view.h"
#include "platform/environment.h"
#include "recording/activity_recorder.h"
#include "recording/gps_notifications.h"
#include "stats/stats_notifications.h"

SMMapDashboardVC::SMMapDashboardVC(std::shared_ptr<SMActivityRecorder> activityRecorder)
    : activityRecorder_(std::move(activityRecorder)) {}

std::shared_ptr<SMMapDashboardVC> SMMapDashboardVC::initWithActivityRecorder(
    std::shared_ptr<SMActivityRecorder> activityRecorder) {
    // `make_shared` cannot reach the private constructor. `loadView` must run after a `shared_ptr`
    // owns the object, because `weak_from_this` is empty before that.
    std::shared_ptr<SMMapDashboardVC> content(new SMMapDashboardVC(std::move(activityRecorder)));
    content->loadView();
    return content;
}

void SMMapDashboardVC::loadView() {
    distanceUnit_ = SMUnit::getCurrentDistanceUnit();
    mapView_ = makeRouteMapView(kMapFrame, distanceUnit_);
    std::weak_ptr<SMMapDashboardVC> weak = weak_from_this();
    // Weak captures keep callbacks from holding the controller alive; after it is gone they do
    // nothing.
    mapView_->setOnRegionChange([weak](platform::ui::Coordinate, double) {
        if (auto self = weak.lock()) self->userMovedMap();
    });
    followButton_ = std::make_shared<SMButton>(
        platform::localizedString(kFollowKey),
        [weak] {
            if (auto self = weak.lock()) self->follow();
        },
        kFollowButtonFrame, "", "", false);
    followButton_->setAnchor(platform::ui::Anchor::bottom);
    followButton_->setHidden(true);
    auto& notifications = *platform::env().notifications;
    observers_.push_back(notifications.addObserver(
        kLocationChangedNotification, [weak](const platform::Notification& notification) {
            // A notification whose object is not a `Location` is ignored.
            const auto* fix = std::any_cast<platform::Location>(&notification.object);
            if (auto self = weak.lock(); self && fix) self->locationChanged(*fix);
        }));
    observers_.push_back(notifications.addObserver(kButtonStatsUpdateNotification,
                                                   [weak](const platform::Notification&) {
                                                       if (auto self = weak.lock())
                                                           self->readRoute();
                                                   }));
    const auto& context = activityRecorder_->realTimeContext();
    // The map starts from the recorder's last known location when a real-time context exists.
    if (context) position_ = context->currentLocation();
    // This sets `routeReadAt_` and draws the first state.
    readRoute();
}

std::vector<std::shared_ptr<platform::ui::View>> SMMapDashboardVC::views() const {
    return {mapView_, followButton_};
}

void SMMapDashboardVC::locationChanged(const platform::Location& fix) {
    position_ = fix;
    const double now = platform::env().clock->now().timeIntervalSince1970();
    // With the route read at t = 100, a fix at 103 only redraws the position, while a fix at 105
    // rereads the route.
    if (now - routeReadAt_ >= kRouteRefreshSeconds)
        readRoute();
    else
        show();
}

void SMMapDashboardVC::readRoute() {
    routeReadAt_ = platform::env().clock->now().timeIntervalSince1970();
    const auto& activity = activityRecorder_->currentActivity();
    route_ = activity ? SMRouteContentBuilder::routeOfActivity(*activity, distanceUnit_, false)
                      : SMRouteContent();
    show();
}

void SMMapDashboardVC::show() {
    // A copy is used so the position marker never enters `route_`; each `show` starts from the
    // bare route.
    auto content = route_;
    if (position_) SMRouteContentBuilder::markPosition(content, *position_);
    showRouteContent(*mapView_, content);
    if (following_) centreOnUser();
}

void SMMapDashboardVC::centreOnUser() {
    std::optional<platform::ui::Coordinate> place;
    // Without a valid fix the map falls back to the route's end. With neither, it stays where it
    // is.
    if (position_ && position_->hasValidCoordinate())
        place = platform::ui::Coordinate{position_->latitude, position_->longitude};
    else
        place = route_.end();
    if (!place) return;
    // The zoom the user chose stays; the first placing zooms in to street level.
    const double zoom = placed_ ? mapView_->zoom() : kFollowZoom;
    // After the first placing, the same centre is not set again, so repeated fixes at one spot
    // leave the map alone.
    if (!placed_ || mapView_->center() != *place) mapView_->setRegion(*place, zoom);
    placed_ = true;
}

void SMMapDashboardVC::userMovedMap() {
    following_ = false;
    // The button reappears so the user can return to following through `follow`.
    followButton_->setHidden(false);
}

void SMMapDashboardVC::follow() {
    following_ = true;
    followButton_->setHidden(true);
    centreOnUser();
}
