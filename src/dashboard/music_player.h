#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/music_player.h"
#include "platform/notification_center.h"
#include "platform/run_loop.h"

// One entry of the playlist choice: 0 plays nothing, 1 the whole library, any other id the
// library playlist with that persistent identifier.
struct SMMusicPlaylistEntry {
    std::uint64_t id = 0;
    std::string name;
    bool operator==(const SMMusicPlaylistEntry&) const = default;
};

// The recording's music, over the environment's music player: playlists by identifier, the
// profile's shuffle choice applied at every use, music on start, and the power song, after which
// the playlist and the song that played before come back. The list of playlists is made when the
// player is first used and again when the library becomes reachable. One shared instance, reset
// with the environment. Main thread only, except that `player()` may be reached from any thread
// the first time.
class SMMusicPlayer {
  public:
    static constexpr std::uint64_t kNoPlaylistId = 0;
    static constexpr std::uint64_t kAllMusicId = 1;
    static constexpr const char* kNotSetKey = "musicandaudio.music.value.notset";
    static constexpr const char* kAllMusicKey = "musicandaudio.music.value.allmusic";
    // Seconds the power song plays before its end is watched for, and before switching back is
    // tried again when the stored playlist is the power song itself.
    static constexpr double kPowerSongSettleDelay = 3.0;
    static constexpr double kSwitchBackRetryDelay = 0.5;

    // The shared player, with the shuffle preference applied to the music player.
    static SMMusicPlayer& player();
    static bool loadPlayOnStartPref();
    // An identifier text read as an unsigned 64-bit number with automatic base (decimal, "0x"
    // hexadecimal, leading-0 octal); 0 for absent or unreadable text.
    static std::uint64_t identifierFromText(const std::optional<std::string>& text);

    ~SMMusicPlayer();

    const std::vector<SMMusicPlaylistEntry>& playlists() const { return playlists_; }
    // Absent or 0 empties the queue. A power song on its way back to the music before it is
    // forgotten: the user chose something else.
    void playPlaylistWithId(std::optional<std::uint64_t> id);
    std::uint64_t loadPlayListFromPerf() const;
    // Stores the id as the profile's playlist unless it is absent or already stored.
    void savePlayListToPref(std::optional<std::uint64_t> id);
    std::uint64_t loadPowerSongFromPref() const;
    // Plays the stored playlist when music on start is chosen, a library is there and nothing
    // plays yet.
    void playOnStart();
    // False, playing nothing, when no power song is chosen or it is no longer in the library.
    bool playPowerSong();
    // Watches for the end of the power song; one that has already ended goes back at once.
    void addObserverForPowerSongFinish();
    void switchBackToLastSong();

    void play();
    void pause();
    void stop();
    void skipBack();
    void skipForward();
    std::optional<double> volume() const;
    void setVolume(double volume);
    std::uint64_t currentlyPlayingListId() const { return currentlyPlayingListId_; }
    const std::optional<platform::MusicItem>& lastSongPlayed() const { return lastSongPlayed_; }
    platform::MusicPlayer& musicPlayer() const;

    void applyShufflePreference();

  private:
    SMMusicPlayer();
    void loadPlaylists();
    void queuePlaylist(std::optional<std::uint64_t> id);
    void stopObservingPowerSong();
    void forgetPowerSong();

    std::uint64_t currentlyPlayingListId_ = kNoPlaylistId;
    std::vector<SMMusicPlaylistEntry> playlists_;
    std::optional<platform::MusicItem> lastSongPlayed_;
    std::shared_ptr<platform::Timer> powerSongTimer_;
    platform::ObserverToken powerSongObserver_;
    bool generatingForPowerSong_ = false;
    platform::ObserverToken availabilityObserver_;
};
