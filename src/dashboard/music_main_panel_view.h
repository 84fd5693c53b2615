#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dashboard/music_volume_slider_view.h"
#include "forms/button.h"
#include "platform/music_player.h"
#include "platform/notification_center.h"
#include "platform/run_loop.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/drawing_view.h"

class SMActivityRecorder;

// The player panel of the music view: the positioning quality, then the song playing now (title,
// artist, album, its place on the album, how far it has played) or what to do when nothing plays
// or the music server cannot be reached; below it the volume, the transport buttons, the power
// song and the way to the playlists. What the player says is read again every second and on each
// of its notifications, and only then: the statistics updates of a recording (ten a second) only
// redraw the positioning line. The recorder outlives the panel. Main thread only.
class SMMusicMainPanelView : public platform::ui::DrawingView {
  public:
    static constexpr const char* kGpsTitleKey = "dashboard.timer.mainPanel.gps.title";
    static constexpr const char* kNoPlaylistKey = "dashboard.music.noplaylist";
    static constexpr const char* kFlipPanelKey = "dashboard.music.flippanel";
    static constexpr const char* kNoServerTitleKey = "dashboard.music.noserver.title";
    // "%@" is where the server was looked for.
    static constexpr const char* kNoServerMessageKey = "dashboard.music.noserver.msg";
    static constexpr const char* kNoLibraryMessageKey = "dashboard.music.nolibrary.msg";
    static constexpr const char* kTrackTemplate = "%d of %d";
    static constexpr const char* kPlayKey = "dashboard.music.buttons.play";
    static constexpr const char* kPauseKey = "dashboard.music.buttons.pause";
    static constexpr const char* kRewindKey = "dashboard.music.buttons.rewind";
    static constexpr const char* kFastForwardKey = "dashboard.music.buttons.fastforward";
    static constexpr const char* kPowerSongKey = "dashboard.music.buttons.powersong";
    static constexpr const char* kPlaylistsKey = "dashboard.music.buttons.playlists";
    static constexpr const char* kNoPowerSongTitleKey = "dashboard.music.nopowersong.title";
    static constexpr const char* kNoPowerSongMessageKey = "dashboard.music.nopowersong.msg";
    static constexpr const char* kNoPowerSongOkKey = "dashboard.music.nopowersong.ok";
    static constexpr const char* kFont = "DIN-Medium.TTF";
    static constexpr const char* kCaptionFont = "DIN-Bold.TTF";
    static constexpr double kRedrawInterval = 1.0;

    // `infoPressed` flips the music view to the playlists.
    SMMusicMainPanelView(const SMActivityRecorder& activityRecorder,
                         std::function<void()> infoPressed);
    ~SMMusicMainPanelView() override;

    // Reads the player again, sets the buttons and redraws.
    void refresh();
    // Shows or hides the panel with its controls; hidden, it keeps them hidden whatever plays.
    void setShown(bool shown);
    void updatePlaybackUI();
    void powerSongButtonPressed();
    void stopTimer();

    const std::shared_ptr<SMButton>& playButton() const { return playButton_; }
    const std::shared_ptr<SMButton>& pauseButton() const { return pauseButton_; }
    const std::shared_ptr<SMButton>& rewindButton() const { return rewindButton_; }
    const std::shared_ptr<SMButton>& fastForwardButton() const { return fastForwardButton_; }
    const std::shared_ptr<SMButton>& powerSongButton() const { return powerSongButton_; }
    const std::shared_ptr<SMButton>& infoButton() const { return infoButton_; }
    const std::shared_ptr<SMMusicVolumeSliderView>& volumeSlider() const { return volumeSlider_; }
    // The panel itself, the slider and the buttons, for the music view to show.
    std::vector<std::shared_ptr<platform::ui::View>> controls() const;
    // The power-song alert last shown.
    const std::shared_ptr<platform::ui::AlertView>& noPowerSongAlert() const {
        return noPowerSongAlert_;
    }

  protected:
    void drawRect(platform::ui::GraphicsContext& context,
                  const platform::ui::Rect& bounds) override;

  private:
    std::string gpsLine() const;
    void drawUnavailable(platform::ui::GraphicsContext& context, const platform::ui::Rect& bounds);
    void drawNowPlaying(platform::ui::GraphicsContext& context, const platform::ui::Rect& bounds);

    const SMActivityRecorder& activityRecorder_;
    std::shared_ptr<SMButton> playButton_;
    std::shared_ptr<SMButton> pauseButton_;
    std::shared_ptr<SMButton> rewindButton_;
    std::shared_ptr<SMButton> fastForwardButton_;
    std::shared_ptr<SMButton> powerSongButton_;
    std::shared_ptr<SMButton> infoButton_;
    std::shared_ptr<SMMusicVolumeSliderView> volumeSlider_;
    std::shared_ptr<platform::ui::AlertView> noPowerSongAlert_;
    std::shared_ptr<platform::Timer> redrawTimer_;
    std::vector<platform::ObserverToken> observers_;

    bool shown_ = true;
    bool available_ = false;
    std::string location_;
    platform::MusicPlayer::PlaybackState state_ = platform::MusicPlayer::PlaybackState::Stopped;
    std::optional<platform::MusicItem> item_;
    double playbackTime_ = 0;
};
