#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Posted on the environment's notification centre while playback notifications are generated
// (between begin… and end…GeneratingPlaybackNotifications), on the main thread, no object.
inline constexpr const char* kMusicPlayerNowPlayingItemDidChangeNotification =
    "MusicPlayerNowPlayingItemDidChange";
inline constexpr const char* kMusicPlayerPlaybackStateDidChangeNotification =
    "MusicPlayerPlaybackStateDidChange";
inline constexpr const char* kMusicPlayerVolumeDidChangeNotification = "MusicPlayerVolumeDidChange";
// The library could be reached and no longer can, or the other way round. Posted whenever it
// happens, generated notifications or not.
inline constexpr const char* kMusicLibraryAvailabilityDidChangeNotification =
    "MusicLibraryAvailabilityDidChange";

// An identifier of a song or a playlist that stays the same from one run to the next, so that a
// stored choice still names the same music after a restart. 0 names nothing.
using MusicPersistentId = std::uint64_t;

struct MusicItem {
    MusicPersistentId persistentId = 0;
    std::string title;
    std::string artist;
    std::string albumTitle;
    // 0 when unknown.
    int albumTrackNumber = 0;
    int albumTrackCount = 0;
    bool operator==(const MusicItem&) const = default;
};

struct MusicPlaylist {
    MusicPersistentId persistentId = 0;
    std::string name;
    bool operator==(const MusicPlaylist&) const = default;
};

// The user's music player: a library of songs and playlists, a queue and its transport. When the
// library cannot be reached, reads answer as an empty, stopped player and changes do nothing
// (returning false where they report). Main thread only.
class MusicPlayer {
  public:
    enum class PlaybackState { Stopped, Playing, Paused, Interrupted };
    enum class ShuffleMode { Off, Songs };

    virtual ~MusicPlayer() = default;

    virtual bool isLibraryAvailable() const = 0;
    // Where the library is, for messages ("localhost:6600"); empty when there is none at all.
    virtual std::string libraryLocation() const = 0;

    virtual PlaybackState playbackState() const = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void skipToNextItem() = 0;
    virtual void skipToPreviousItem() = 0;
    // 0 (silent) to 1 (full); none when the player has no volume control.
    virtual std::optional<double> volume() const = 0;
    virtual void setVolume(double volume) = 0;
    virtual ShuffleMode shuffleMode() const = 0;
    virtual void setShuffleMode(ShuffleMode mode) = 0;

    virtual std::optional<MusicItem> nowPlayingItem() const = 0;
    // Plays the queue from `item`; false when the item is not in the queue.
    virtual bool setNowPlayingItem(const MusicItem& item) = 0;
    // Seconds into the now-playing item.
    virtual double currentPlaybackTime() const = 0;

    // The queue becomes the whole library, one playlist or one song. When the playlist or the
    // song is not in the library the queue stays as it was and the call returns false.
    virtual bool setQueueWithAllSongs() = 0;
    virtual bool setQueueWithPlaylist(MusicPersistentId playlist) = 0;
    virtual bool setQueueWithSong(MusicPersistentId song) = 0;
    virtual void emptyQueue() = 0;

    // In a stable order (by name for playlists; by artist, album and track for songs).
    virtual std::vector<MusicPlaylist> playlists() const = 0;
    virtual std::vector<MusicItem> songs() const = 0;

    // Counted: notifications are generated while more begins than ends were called.
    virtual void beginGeneratingPlaybackNotifications() = 0;
    virtual void endGeneratingPlaybackNotifications() = 0;
};

// A player without a music library: it keeps the playback state it is told, and nothing is
// heard. Used when no music server is configured, and by tests.
class EmptyLibraryMusicPlayer final : public MusicPlayer {
  public:
    bool isLibraryAvailable() const override { return false; }
    std::string libraryLocation() const override { return {}; }
    PlaybackState playbackState() const override { return state_; }
    void play() override { state_ = PlaybackState::Playing; }
    void pause() override { state_ = PlaybackState::Paused; }
    void stop() override { state_ = PlaybackState::Stopped; }
    void skipToNextItem() override {}
    void skipToPreviousItem() override {}
    std::optional<double> volume() const override { return std::nullopt; }
    void setVolume(double) override {}
    ShuffleMode shuffleMode() const override { return shuffle_; }
    void setShuffleMode(ShuffleMode mode) override { shuffle_ = mode; }
    std::optional<MusicItem> nowPlayingItem() const override { return std::nullopt; }
    bool setNowPlayingItem(const MusicItem&) override { return false; }
    double currentPlaybackTime() const override { return 0; }
    bool setQueueWithAllSongs() override { return false; }
    bool setQueueWithPlaylist(MusicPersistentId) override { return false; }
    bool setQueueWithSong(MusicPersistentId) override { return false; }
    void emptyQueue() override {}
    std::vector<MusicPlaylist> playlists() const override { return {}; }
    std::vector<MusicItem> songs() const override { return {}; }
    void beginGeneratingPlaybackNotifications() override {}
    void endGeneratingPlaybackNotifications() override {}

  private:
    PlaybackState state_ = PlaybackState::Stopped;
    ShuffleMode shuffle_ = ShuffleMode::Off;
};

}  // namespace platform
