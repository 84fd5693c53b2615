/*
 * Builds and draws the music view's player panel. The constructor makes the transport, power-song
 * and playlist buttons and the volume slider, and has each transport press followed by refresh().
 * It hooks refresh() to four player and library notifications and to a repeating timer, and hooks
 * a plain redraw to recording statistics. refresh() copies the library state, playback state, item
 * and play time into fields, sets the buttons through updatePlaybackUI() and marks the view for
 * redrawing. drawRect() then reads only those fields plus the recorder's live location. The slider
 * and buttons are separate views handed out by controls() and shown or hidden with the panel by
 * setShown().
 */
#include "dashboard/music_main_panel_view.h"

#include <cstdio>

#include "dashboard/gps_quality_wording.h"
#include "dashboard/music_panel_look.h"
#include "dashboard/music_player.h"
#include "data/unit.h"
#include "platform/environment.h"
#include "platform/text_template.h"
#include "recording/activity_recorder.h"
#include "recording/recorder_notifications.h"

using platform::MusicPlayer;
using platform::ui::GraphicsContext;
using platform::ui::Rect;
using platform::ui::TextAlignment;

namespace {

// Points of the screen, below the navigation bar and above the tab bar.
constexpr Rect kPanelFrame{0, 69, 320, 170};
// Stacked under the panel, which ends at 69 + 170 = 239. The transport row at 299 starts 6 points
// below the slider's bottom at 293, and the lower row at 353 starts 6 points below the transport
// row's bottom at 347.
constexpr Rect kSliderFrame{0, 245, 320, 48};
constexpr double kTransportTop = 299;
constexpr double kLowerRowTop = 353;
constexpr double kButtonHeight = 48;

// The panel's face averages under this share of its size per character; drawn text does not wrap
// by itself.
constexpr double kCharacterWidth = 0.45;

// `text` broken between words into lines that fit `width` at `size`, drawn one under another.
void drawWrapped(GraphicsContext& context, const std::string& text, const Rect& place,
                 double size) {
    // Characters per line are estimated from the width. For the 292-point places at size 15 that
    // is 292 / (15 * 0.45) = 43.26, truncated to 43. If this comes out as 0, each word simply gets
    // its own line.
    const auto perLine = static_cast<std::size_t>(place.width / (size * kCharacterWidth));
    // Starts with one empty line, so empty text still yields one line and the first word never
    // opens a new line.
    std::vector<std::string> lines{""};
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        // A word moves to a new line only when the current line already has text. A word longer
        // than perLine is kept whole on its own line, never split.
        if (!lines.back().empty() && lines.back().size() + 1 + word.size() > perLine)
            lines.emplace_back();
        if (!lines.back().empty()) lines.back() += ' ';
        lines.back() += word;
        // Steps over the space. Two spaces in a row produce an empty word that still adds a
        // separator, so runs of spaces are kept.
        start = end + 1;
    }
    // Lines are spaced at 1.35 times the size. place.height is never read, so the text runs down
    // from place.y as far as it needs; the callers pass a height of 0.
    const double lineHeight = size * 1.35;
    for (std::size_t i = 0; i < lines.size(); ++i)
        context.drawText(lines[i], {place.x, place.y + i * lineHeight, place.width, lineHeight},
                         SMMusicMainPanelView::kFont, size);
}

// Every panel button is made the same way, with its key's localized text as the label, plus the
// action and the frame.
std::shared_ptr<SMButton> makeButton(const char* key, std::function<void()> action,
                                     const Rect& frame) {
    return std::make_shared<SMButton>(platform::localizedString(key), std::move(action), frame, "",
                                      "", false);
}

}  // namespace

SMMusicMainPanelView::SMMusicMainPanelView(const SMActivityRecorder& activityRecorder,
                                           std::function<void()> infoPressed)
    : DrawingView(kPanelFrame), activityRecorder_(activityRecorder) {
    // The player is looked up at each press rather than kept. After an environment reset, the
    // newly made shared instance is the one used.
    auto player = [] { return &SMMusicPlayer::player(); };
    // Wraps a player action so the panel reads the player again right after it, without waiting
    // for a notification or the timer.
    auto then = [this](auto action) {
        return [this, action] {
            action();
            refresh();
        };
    };
    rewindButton_ = makeButton(kRewindKey, then([player] { player()->skipBack(); }),
                               {10, kTransportTop, 96, kButtonHeight});
    playButton_ = makeButton(kPlayKey, then([player] { player()->play(); }),
                             {112, kTransportTop, 96, kButtonHeight});
    // Shares the play button's frame. updatePlaybackUI() leaves at most one of the two visible.
    pauseButton_ = makeButton(kPauseKey, then([player] { player()->pause(); }),
                              {112, kTransportTop, 96, kButtonHeight});
    fastForwardButton_ = makeButton(kFastForwardKey, then([player] { player()->skipForward(); }),
                                    {214, kTransportTop, 96, kButtonHeight});
    powerSongButton_ = makeButton(kPowerSongKey, [this] { powerSongButtonPressed(); },
                                  {10, kLowerRowTop, 180, kButtonHeight});
    // A press goes straight to the music view's flip, with no refresh.
    infoButton_ =
        makeButton(kPlaylistsKey, std::move(infoPressed), {196, kLowerRowTop, 114, kButtonHeight});
    // The slider only writes the volume. Its shown value comes back from the player through
    // refresh().
    volumeSlider_ = std::make_shared<SMMusicVolumeSliderView>(
        kSliderFrame, [](double volume) { SMMusicPlayer::player().setVolume(volume); });

    auto& notifications = *platform::env().notifications;
    // Statistics updates only mark the view for redrawing, so the positioning line follows the
    // recorder without the player being read again at that rate.
    observers_.push_back(notifications.addObserver(kActivityStatsUpdateNotification,
                                                   [this](const auto&) { setNeedsDisplay(); }));
    for (const char* name : {platform::kMusicPlayerNowPlayingItemDidChangeNotification,
                             platform::kMusicPlayerPlaybackStateDidChangeNotification,
                             platform::kMusicPlayerVolumeDidChangeNotification,
                             platform::kMusicLibraryAvailabilityDidChangeNotification})
        observers_.push_back(notifications.addObserver(name, [this](const auto&) { refresh(); }));
    // Repeats every kRedrawInterval seconds so the played time keeps moving. None of the observed
    // notifications is about the play time advancing.
    redrawTimer_ = platform::env().runLoop->scheduleTimer(kRedrawInterval, true,
                                                          [this](platform::Timer&) { refresh(); });
    // Reads once now, so the first draw has state to show.
    refresh();
}

SMMusicMainPanelView::~SMMusicMainPanelView() {
    // The timer's callback uses this, so it is invalidated before the panel goes away.
    stopTimer();
}

void SMMusicMainPanelView::stopTimer() {
    // Can be called more than once: after the reset, a second call finds no timer.
    if (redrawTimer_) redrawTimer_->invalidate();
    redrawTimer_.reset();
}

std::vector<std::shared_ptr<platform::ui::View>> SMMusicMainPanelView::controls() const {
    // Only the slider and the six buttons, not the panel itself; setShown() hides the panel on its
    // own.
    return {volumeSlider_,      rewindButton_,    playButton_, pauseButton_,
            fastForwardButton_, powerSongButton_, infoButton_};
}

void SMMusicMainPanelView::refresh() {
    auto& music = SMMusicPlayer::player().musicPlayer();
    available_ = music.isLibraryAvailable();
    location_ = music.libraryLocation();
    state_ = music.playbackState();
    item_ = music.nowPlayingItem();
    // The play time is read only when there is an item; otherwise it is 0.
    playbackTime_ = item_ ? music.currentPlaybackTime() : 0;
    // An absent volume leaves the slider where it was.
    if (const auto volume = music.volume()) volumeSlider_->setValue(*volume);
    // The fields are set first because the button states below are derived from them.
    updatePlaybackUI();
    setNeedsDisplay();
}

void SMMusicMainPanelView::setShown(bool shown) {
    shown_ = shown;
    setHidden(!shown);
    // The loop unhides play and pause alike. The refresh that follows lets updatePlaybackUI() hide
    // the wrong one again.
    for (const auto& view : controls()) view->setHidden(!shown);
    refresh();
}

void SMMusicMainPanelView::updatePlaybackUI() {
    const bool playing = state_ == MusicPlayer::PlaybackState::Playing;
    // Both are hidden while the panel is hidden. Otherwise pause shows only while Playing, and
    // play in every other state, for example Paused or Stopped.
    pauseButton_->setHidden(!shown_ || !playing);
    playButton_->setHidden(!shown_ || playing);
    const bool hasItem = item_.has_value();
    for (const auto& button : {playButton_, pauseButton_, rewindButton_, fastForwardButton_})
        button->setEnabled(hasItem);
    // The slider needs both an item and a readable volume, and the volume is asked for again here.
    volumeSlider_->setEnabled(hasItem && SMMusicPlayer::player().volume().has_value());
    // The power song needs only a reachable library, not an item playing.
    powerSongButton_->setEnabled(available_);
}

void SMMusicMainPanelView::powerSongButtonPressed() {
    auto& player = SMMusicPlayer::player();
    // If the stored id is 0, playPowerSong() is never called. Either failure falls through to the
    // alert; on success refresh() shows the song at once.
    if (player.loadPowerSongFromPref() != 0 && player.playPowerSong()) {
        refresh();
        return;
    }
    // The alert is held in the member so that noPowerSongAlert() can return it. A later failed
    // press replaces it.
    noPowerSongAlert_ = std::make_shared<platform::ui::AlertView>(
        platform::localizedString(kNoPowerSongTitleKey),
        platform::localizedString(kNoPowerSongMessageKey),
        std::vector<std::string>{platform::localizedString(kNoPowerSongOkKey)});
    noPowerSongAlert_->show();
}

std::string SMMusicMainPanelView::gpsLine() const {
    const auto& location = activityRecorder_.realTimeActivityStats()
                               ->usersCurrentMetrics()
                               .locationRealtimeStats()
                               .currentLocation();
    // An accuracy is passed only when a current location exists. The wording key is then chosen
    // from it together with the recorder's state.
    const std::optional<double> accuracy =
        location ? std::optional<double>(location->horizontalAccuracy) : std::nullopt;
    return platform::localizedString(kGpsTitleKey) + " : " +
           platform::localizedString(
               SMGpsQualityWording::keyForAccuracy(activityRecorder_.state(), accuracy));
}

void SMMusicMainPanelView::drawRect(GraphicsContext& context, const Rect& bounds) {
    context.setFillColor(music_look::kPanel);
    // The rounded panel is inset 4 points on each side, with a corner radius of 10.
    context.fillRoundedRect({4, 0, bounds.width - 8, bounds.height}, 10);
    context.setFillColor(music_look::kCaption);
    context.drawText(gpsLine(), {14, 8, 292, 16}, kCaptionFont, 12);
    // An unreachable library is checked before a missing item, so its message wins even if an item
    // is still known.
    if (!available_) {
        drawUnavailable(context, bounds);
    } else if (!item_) {
        context.setFillColor(music_look::kText);
        context.drawText(platform::localizedString(kNoPlaylistKey), {14, 44, 292, 26}, kFont, 20);
        context.setFillColor(music_look::kCaption);
        // A height of 0 is enough because drawWrapped() grows downward from y.
        drawWrapped(context, platform::localizedString(kFlipPanelKey), {14, 78, 292, 0}, 15);
    } else {
        drawNowPlaying(context, bounds);
    }
}

void SMMusicMainPanelView::drawUnavailable(GraphicsContext& context, const Rect&) {
    context.setFillColor(music_look::kText);
    context.drawText(platform::localizedString(kNoServerTitleKey), {14, 40, 292, 26}, kFont, 20);
    context.setFillColor(music_look::kCaption);
    // With no location known, the library message is used; otherwise location_ is filled into the
    // server message's placeholder.
    const std::string message =
        location_.empty()
            ? platform::localizedString(kNoLibraryMessageKey)
            : platform::fillTemplate(platform::localizedString(kNoServerMessageKey), location_);
    drawWrapped(context, message, {14, 72, 292, 0}, 15);
}

void SMMusicMainPanelView::drawNowPlaying(GraphicsContext& context, const Rect&) {
    // No cover pictures are read from the server: a plain tile stands in for the artwork.
    context.setFillColor(music_look::kLine);
    // The tile is 100 by 100 at (14, 34). The 50-point icon is centred in it at 14 + 25 = 39 and
    // 34 + 25 = 59.
    context.fillRoundedRect({14, 34, 100, 100}, 8);
    context.drawImage("icon-music.png", {39, 59, 50, 50});
    context.setFillColor(music_look::kText);
    context.drawText(item_->title, {124, 34, 182, 24}, kFont, 20);
    context.setFillColor(music_look::kCaption);
    context.drawText(item_->artist, {124, 60, 182, 22}, kFont, 18);
    context.drawText(item_->albumTitle, {124, 84, 182, 18}, kFont, 15);
    // Shown only when both numbers are positive; track 3 of 12 gives "3 of 12". snprintf truncates
    // to the 64-byte buffer.
    if (item_->albumTrackNumber > 0 && item_->albumTrackCount > 0) {
        char track[64];
        std::snprintf(track, sizeof track, kTrackTemplate, item_->albumTrackNumber,
                      item_->albumTrackCount);
        context.drawText(track, {124, 104, 182, 18}, kFont, 15);
    }
    context.setFillColor(music_look::kText);
    // The played time is right-aligned under the artwork row.
    context.drawText(SMUnit::formatNSTimeIntervalAsNSString(playbackTime_), {14, 140, 292, 24},
                     kFont, 20, TextAlignment::right);
}
