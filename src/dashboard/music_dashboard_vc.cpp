/*
 * Builds the music content. Both panels are made once in the constructor, and showPanel only
 * toggles which one is visible. The shared music player's playback notifications are turned on in
 * the constructor and off in the destructor, so they last exactly as long as this object.
 */
#include "dashboard/music_dashboard_vc.h"

#include "dashboard/music_player.h"

std::shared_ptr<SMMusicDashboardVC> SMMusicDashboardVC::initWithActivityRecorder(
    std::shared_ptr<SMActivityRecorder> activityRecorder) {
    return std::shared_ptr<SMMusicDashboardVC>(new SMMusicDashboardVC(std::move(activityRecorder)));
}

SMMusicDashboardVC::SMMusicDashboardVC(std::shared_ptr<SMActivityRecorder> activityRecorder)
    : activityRecorder_(std::move(activityRecorder)) {
    SMMusicPlayer::player().musicPlayer().beginGeneratingPlaybackNotifications();
    // The panels live no longer than this object, so they may call back into it.
    playerPanel_ =
        std::make_shared<SMMusicMainPanelView>(*activityRecorder_, [this] { flipToPlaylists(); });
    playlistsPanel_ = std::make_shared<SMMusicListPanelView>([this] { flipToPlayer(); });
    // Sets both panels' visibility explicitly, with the player in front.
    showPanel(false);
}

SMMusicDashboardVC::~SMMusicDashboardVC() {
    // The player panel's timer stops before playback notifications end.
    playerPanel_->stopTimer();
    SMMusicPlayer::player().musicPlayer().endGeneratingPlaybackNotifications();
}

std::vector<std::shared_ptr<platform::ui::View>> SMMusicDashboardVC::views() const {
    // Each panel comes just before its own controls, so the controls are added after it.
    std::vector<std::shared_ptr<platform::ui::View>> views{playerPanel_};
    for (const auto& view : playerPanel_->controls()) views.push_back(view);
    views.push_back(playlistsPanel_);
    for (const auto& view : playlistsPanel_->controls()) views.push_back(view);
    return views;
}

void SMMusicDashboardVC::flipToPlaylists() {
    showPanel(true);
}

void SMMusicDashboardVC::flipToPlayer() {
    showPanel(false);
}

void SMMusicDashboardVC::showPanel(bool playlists) {
    // showsPlaylists_ mirrors which panel was made visible last.
    showsPlaylists_ = playlists;
    playerPanel_->setShown(!playlists);
    playlistsPanel_->setShown(playlists);
}
