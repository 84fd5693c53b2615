#pragma once

#include <memory>
#include <vector>

#include "dashboard/music_list_panel_view.h"
#include "dashboard/music_main_panel_view.h"

class SMActivityRecorder;

// The music content of the recording screen: the player panel, and the playlist panel flipped
// behind it by the panels' info buttons. The music player tells of its changes while this view
// lives. The recording screen shows `views()` and keeps this object and the recorder while it
// does. Main thread only.
class SMMusicDashboardVC {
  public:
    static std::shared_ptr<SMMusicDashboardVC> initWithActivityRecorder(
        std::shared_ptr<SMActivityRecorder> activityRecorder);
    ~SMMusicDashboardVC();
    SMMusicDashboardVC(const SMMusicDashboardVC&) = delete;
    SMMusicDashboardVC& operator=(const SMMusicDashboardVC&) = delete;

    const std::shared_ptr<SMMusicMainPanelView>& playerPanelCompositeView() const {
        return playerPanel_;
    }
    const std::shared_ptr<SMMusicListPanelView>& playlistsPanelCompositeView() const {
        return playlistsPanel_;
    }
    bool showsPlaylists() const { return showsPlaylists_; }
    // Both panels with their controls; the one behind is hidden.
    std::vector<std::shared_ptr<platform::ui::View>> views() const;

    void flipToPlaylists();
    void flipToPlayer();

  private:
    explicit SMMusicDashboardVC(std::shared_ptr<SMActivityRecorder> activityRecorder);
    void showPanel(bool playlists);

    std::shared_ptr<SMActivityRecorder> activityRecorder_;
    std::shared_ptr<SMMusicMainPanelView> playerPanel_;
    std::shared_ptr<SMMusicListPanelView> playlistsPanel_;
    bool showsPlaylists_ = false;
};
