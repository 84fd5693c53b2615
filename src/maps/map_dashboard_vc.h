#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "forms/button.h"
#include "maps/route_content.h"
#include "platform/notification_center.h"
#include "platform/ui/map_view.h"

class SMActivityRecorder;

// The map content of the recording screen: the route recorded so far and the user's current
// position over the chosen map. The position moves with every accepted fix ("LocationChanged");
// the route is read from the store at most every kRouteRefreshSeconds while fixes come, and at
// once when the recording starts, pauses or resumes ("ButtonStatsUpdate"), so that a long
// recording costs the store little. The map follows the user until they move it themselves; a
// button then brings it back to them. The recording screen shows `views()` (between its
// navigation bar and its tab bar) and keeps this object while it does. Main thread only.
class SMMapDashboardVC : public std::enable_shared_from_this<SMMapDashboardVC> {
  public:
    static constexpr const char* kFollowKey = "maps.live.follow";
    static constexpr platform::ui::Rect kMapFrame{0, 64, 320, 367};
    static constexpr platform::ui::Rect kFollowButtonFrame{190, 375, 120, 44};
    static constexpr double kFollowZoom = 16;
    static constexpr double kRouteRefreshSeconds = 5;

    static std::shared_ptr<SMMapDashboardVC> initWithActivityRecorder(
        std::shared_ptr<SMActivityRecorder> activityRecorder);

    std::vector<std::shared_ptr<platform::ui::View>> views() const;
    const std::shared_ptr<platform::ui::MapView>& mapView() const { return mapView_; }
    const std::shared_ptr<SMButton>& followButton() const { return followButton_; }
    bool isFollowing() const { return following_; }

    // Centres the map on the user again and keeps it there.
    void follow();

  private:
    explicit SMMapDashboardVC(std::shared_ptr<SMActivityRecorder> activityRecorder);
    void loadView();
    void locationChanged(const platform::Location& fix);
    void readRoute();
    void show();
    void userMovedMap();
    void centreOnUser();

    std::shared_ptr<SMActivityRecorder> activityRecorder_;
    std::shared_ptr<platform::ui::MapView> mapView_;
    std::shared_ptr<SMButton> followButton_;
    SMRouteContent route_;
    std::optional<platform::Location> position_;
    double routeReadAt_ = 0;
    int distanceUnit_ = 1;
    bool following_ = true;
    bool placed_ = false;
    std::vector<platform::ObserverToken> observers_;
};
