/*
 * Keeps one shared music controller for recordings over the environment's music player. player()
 * creates it under a mutex and applies the shuffle preference on every call. The constructor
 * builds the playlist list and rebuilds it whenever library availability changes. Playlists are
 * played through queuePlaylist(), which marks the list as playing and stores it in the profile.
 * The power song runs as a chain: playPowerSong() queues it and remembers the item playing, a
 * settle timer calls addObserverForPowerSongFinish(), and a change of item leads to
 * switchBackToLastSong(). The chain's state is powerSongTimer_, powerSongObserver_,
 * generatingForPowerSong_ and lastSongPlayed_, and forgetPowerSong() clears it.
 */
#include "dashboard/music_player.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <mutex>

#include "data/sm_defaults.h"
#include "platform/environment.h"
#include "platform/log.h"
#include "voice/profile_preference.h"

namespace {

std::mutex& creationMutex() {
    // A function-local static, so the mutex exists before the first creation from any thread.
    static std::mutex mutex;
    return mutex;
}

std::unique_ptr<SMMusicPlayer>& sharedInstance() {
    // The reset hook is registered once, on the first call. A reset drops the instance, so the
    // next player() makes a fresh one.
    static std::unique_ptr<SMMusicPlayer> instance = [] {
        platform::Environment::addResetHook([] { sharedInstance().reset(); });
        return std::unique_ptr<SMMusicPlayer>();
    }();
    return instance;
}

}  // namespace

SMMusicPlayer& SMMusicPlayer::player() {
    SMMusicPlayer* instance = nullptr;
    {
        std::lock_guard lock(creationMutex());
        auto& shared = sharedInstance();
        if (!shared) shared.reset(new SMMusicPlayer());
        instance = shared.get();
    }
    // The lock covers only creation; the shuffle preference is applied outside it on every call.
    instance->applyShufflePreference();
    return *instance;
}

SMMusicPlayer::SMMusicPlayer() {
    loadPlaylists();
    // A library that was not there when the list was made may come later; the list follows it.
    availabilityObserver_ = platform::env().notifications->addObserver(
        platform::kMusicLibraryAvailabilityDidChangeNotification,
        [this](const platform::Notification&) { loadPlaylists(); });
}

SMMusicPlayer::~SMMusicPlayer() {
    // Ends any playback-notification generation and cancels a pending timer before the instance
    // goes away.
    forgetPowerSong();
}

void SMMusicPlayer::forgetPowerSong() {
    stopObservingPowerSong();
    if (powerSongTimer_) powerSongTimer_->invalidate();
    powerSongTimer_.reset();
    // Dropping the remembered song means a later switch back restores no item.
    lastSongPlayed_.reset();
}

platform::MusicPlayer& SMMusicPlayer::musicPlayer() const {
    return *platform::env().musicPlayer;
}

bool SMMusicPlayer::loadPlayOnStartPref() {
    return voice::preferenceIsOn(voice::currentProfilePreference(SMDefaults::kStartWithTimerStart));
}

std::uint64_t SMMusicPlayer::identifierFromText(const std::optional<std::string>& text) {
    // Absent and empty text both give 0, which is the same as kNoPlaylistId.
    if (!text || text->empty()) return 0;
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text->c_str(), &end, 0);
    // errno catches overflow, and end equal to the start means no digits were read. Text after the
    // digits is accepted: "12abc" gives 12.
    if (errno != 0 || end == text->c_str()) return 0;
    return value;
}

void SMMusicPlayer::applyShufflePreference() {
    const bool shuffle =
        voice::preferenceIsOn(voice::currentProfilePreference(SMDefaults::kShuffle));
    musicPlayer().setShuffleMode(shuffle ? platform::MusicPlayer::ShuffleMode::Songs
                                         : platform::MusicPlayer::ShuffleMode::Off);
}

void SMMusicPlayer::loadPlaylists() {
    // The two fixed entries, ids 0 and 1, always come before the library's playlists.
    playlists_ = {{kNoPlaylistId, platform::localizedString(kNotSetKey)},
                  {kAllMusicId, platform::localizedString(kAllMusicKey)}};
    for (const auto& playlist : musicPlayer().playlists())
        playlists_.push_back({playlist.persistentId, playlist.name});
}

void SMMusicPlayer::playPlaylistWithId(std::optional<std::uint64_t> id) {
    // An explicit choice ends the power-song chain, so no switch back will override it.
    forgetPowerSong();
    queuePlaylist(id);
}

void SMMusicPlayer::queuePlaylist(std::optional<std::uint64_t> id) {
    // Cleared first, so that a failed queue leaves nothing marked as playing.
    currentlyPlayingListId_ = kNoPlaylistId;
    auto& music = musicPlayer();
    if (!id || *id == kNoPlaylistId) {
        music.emptyQueue();
        // An absent id becomes 0, so the "not set" choice is stored too.
        id = kNoPlaylistId;
    } else {
        const bool queued =
            *id == kAllMusicId ? music.setQueueWithAllSongs() : music.setQueueWithPlaylist(*id);
        // A playlist that left the library is not marked as playing, nor stored as the choice.
        if (!queued) return;
        music.play();
    }
    currentlyPlayingListId_ = *id;
    savePlayListToPref(id);
}

std::uint64_t SMMusicPlayer::loadPlayListFromPerf() const {
    return identifierFromText(voice::currentProfilePreference(SMDefaults::kPlaylist));
}

void SMMusicPlayer::savePlayListToPref(std::optional<std::uint64_t> id) {
    // Skips absent ids and values already stored. A failed write is only logged.
    if (!id || *id == loadPlayListFromPerf()) return;
    std::string error;
    if (!voice::setCurrentProfilePreference(SMDefaults::kPlaylist, std::to_string(*id), &error))
        platform::log("music: the chosen playlist could not be stored: " + error);
}

std::uint64_t SMMusicPlayer::loadPowerSongFromPref() const {
    return identifierFromText(voice::currentProfilePreference(SMDefaults::kPowersong));
}

void SMMusicPlayer::playOnStart() {
    auto& music = musicPlayer();
    // Does nothing unless music on start is chosen, the library is reachable and nothing is
    // playing yet.
    if (!loadPlayOnStartPref() || !music.isLibraryAvailable() ||
        music.playbackState() == platform::MusicPlayer::PlaybackState::Playing)
        return;
    playPlaylistWithId(loadPlayListFromPerf());
}

bool SMMusicPlayer::playPowerSong() {
    const std::uint64_t song = loadPowerSongFromPref();
    if (song == 0) return false;
    auto& music = musicPlayer();
    std::optional<platform::MusicItem> playing;
    // The current item is remembered only while one of this player's playlists plays; otherwise
    // nothing is restored later.
    if (currentlyPlayingListId_ != kNoPlaylistId) playing = music.nowPlayingItem();
    if (!music.setQueueWithSong(song)) return false;
    // A second press while the power song plays keeps the song from before the first one.
    if (!generatingForPowerSong_ && !powerSongTimer_) lastSongPlayed_ = playing;
    music.play();
    // Restarts the chain: any old observer is dropped and the previous settle timer is replaced,
    // so only one is pending.
    stopObservingPowerSong();
    if (powerSongTimer_) powerSongTimer_->invalidate();
    powerSongTimer_ = platform::env().runLoop->scheduleTimer(kPowerSongSettleDelay, false,
                                                             [this](platform::Timer&) {
                                                                 // Clears its own timer first, so that the chain no
                                                                 // longer counts as pending once watching starts.
                                                                 powerSongTimer_.reset();
                                                                 addObserverForPowerSongFinish();
                                                             });
    return true;
}

void SMMusicPlayer::addObserverForPowerSongFinish() {
    stopObservingPowerSong();
    const auto playing = musicPlayer().nowPlayingItem();
    // If the power song is no longer playing after the delay, because it ended or was replaced,
    // the switch back happens at once.
    if (!playing || playing->persistentId != loadPowerSongFromPref()) {
        switchBackToLastSong();
        return;
    }
    // Begin is paired with the end in stopObservingPowerSong() through generatingForPowerSong_.
    musicPlayer().beginGeneratingPlaybackNotifications();
    generatingForPowerSong_ = true;
    powerSongObserver_ = platform::env().notifications->addObserver(
        platform::kMusicPlayerNowPlayingItemDidChangeNotification,
        [this](const platform::Notification&) { switchBackToLastSong(); });
}

void SMMusicPlayer::stopObservingPowerSong() {
    powerSongObserver_.reset();
    if (!generatingForPowerSong_) return;
    generatingForPowerSong_ = false;
    // The end call is skipped when no environment or no music player is installed.
    if (platform::Environment::isInstalled() && platform::env().musicPlayer)
        musicPlayer().endGeneratingPlaybackNotifications();
}

void SMMusicPlayer::switchBackToLastSong() {
    stopObservingPowerSong();
    const std::uint64_t playlist = loadPlayListFromPerf();
    const std::uint64_t powerSong = loadPowerSongFromPref();
    // The stored playlist is looked for among the known entries. If it is not found, the queue is
    // emptied instead.
    const auto entry =
        std::find_if(playlists_.begin(), playlists_.end(),
                     [playlist](const SMMusicPlaylistEntry& e) { return e.id == playlist; });
    if (entry != playlists_.end()) {
        // When the stored playlist id equals the power song id, switching back is retried every
        // kSwitchBackRetryDelay seconds for as long as that holds.
        if (powerSong != 0 && entry->id == powerSong) {
            powerSongTimer_ = platform::env().runLoop->scheduleTimer(kSwitchBackRetryDelay, false,
                                                                     [this](platform::Timer&) {
                                                                         powerSongTimer_.reset();
                                                                         switchBackToLastSong();
                                                                     });
            return;
        }
        queuePlaylist(entry->id);
    } else {
        queuePlaylist(std::nullopt);
    }
    // The remembered song is restored only after its playlist has been queued, and is then
    // forgotten.
    if (lastSongPlayed_) musicPlayer().setNowPlayingItem(*lastSongPlayed_);
    lastSongPlayed_.reset();
}

void SMMusicPlayer::play() {
    // The transport and volume calls pass straight to the music player and leave the power-song
    // chain as it is.
    musicPlayer().play();
}

void SMMusicPlayer::pause() {
    musicPlayer().pause();
}

void SMMusicPlayer::stop() {
    musicPlayer().stop();
}

void SMMusicPlayer::skipBack() {
    musicPlayer().skipToPreviousItem();
}

void SMMusicPlayer::skipForward() {
    musicPlayer().skipToNextItem();
}

std::optional<double> SMMusicPlayer::volume() const {
    return musicPlayer().volume();
}

void SMMusicPlayer::setVolume(double volume) {
    musicPlayer().setVolume(volume);
}
