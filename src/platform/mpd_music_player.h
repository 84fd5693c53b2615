#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/backoff.h"
#include "platform/clock.h"
#include "platform/defaults.h"
#include "platform/music_player.h"
#include "platform/run_loop.h"

struct mpd_connection;

namespace platform {

// Where the music server listens. An empty host and port 0 leave the choice to MPD_HOST and
// MPD_PORT, and failing those to localhost:6600; a host starting with "/" is a local socket.
struct MpdAddress {
    std::string host;
    unsigned port = 0;
    bool operator==(const MpdAddress&) const = default;
};

// "HOST", "HOST:PORT" or "[IPV6]:PORT" as a user types it into the setting; blank text is no
// choice (the environment's). None when the port is not a number from 1 to 65535.
std::optional<MpdAddress> parseMpdAddress(const std::string& text);

// The application-wide setting that names the music server as parseMpdAddress() reads it; blank
// or absent leaves the choice to MPD_HOST and MPD_PORT.
inline constexpr const char* kMusicServerAddressKey = "MUSIC_SERVER_ADDRESS";
// The address the setting in `defaults` names at the time of the call. A setting that cannot be
// read is logged and left out.
std::function<MpdAddress()> musicServerAddressFrom(std::weak_ptr<Defaults> defaults);

// The identifier a song (by its file in the library) or a stored playlist (by its name) keeps
// across runs: a 64-bit FNV-1a hash of the kind and the text, never 0 or 1 (those name "no
// playlist" and "all music").
MusicPersistentId mpdPersistentId(const std::string& kind, const std::string& text);

struct MpdMusicPlayerOptions {
    // Asked at every call: a changed address closes the connection to the old one.
    std::function<MpdAddress()> address = [] { return MpdAddress{}; };
    unsigned timeoutMilliseconds = 2000;
    // Seconds before trying again after the server could not be reached, doubling up to the
    // maximum; calls in between answer as an unreachable library without waiting.
    double initialRetryDelay = 1;
    double maximumRetryDelay = 30;
    // Seconds between looks at the server while notifications are generated.
    double pollInterval = 0.5;
};

// The user's Music Player Daemon through libmpdclient: its database is the library, its stored
// playlists the playlists, its queue, random mode and mixer the player's. Calls talk to the
// server synchronously on the main thread (at most the timeout when it does not answer). A
// connection the server closed is opened again at once; a server that is gone is tried again
// after the retry delay, and the availability notification tells when it is back. Changes made
// by the server itself (a song ended, another client) are seen by looking at the server on the
// installed environment's run loop while notifications are generated; time is the environment's
// clock. Main thread only.
class MpdMusicPlayer final : public MusicPlayer {
  public:
    explicit MpdMusicPlayer(MpdMusicPlayerOptions options);
    ~MpdMusicPlayer() override;
    MpdMusicPlayer(const MpdMusicPlayer&) = delete;
    MpdMusicPlayer& operator=(const MpdMusicPlayer&) = delete;

    bool isLibraryAvailable() const override;
    std::string libraryLocation() const override;
    PlaybackState playbackState() const override;
    void play() override;
    void pause() override;
    void stop() override;
    void skipToNextItem() override;
    void skipToPreviousItem() override;
    std::optional<double> volume() const override;
    void setVolume(double volume) override;
    ShuffleMode shuffleMode() const override;
    void setShuffleMode(ShuffleMode mode) override;
    std::optional<MusicItem> nowPlayingItem() const override;
    bool setNowPlayingItem(const MusicItem& item) override;
    double currentPlaybackTime() const override;
    bool setQueueWithAllSongs() override;
    bool setQueueWithPlaylist(MusicPersistentId playlist) override;
    bool setQueueWithSong(MusicPersistentId song) override;
    void emptyQueue() override;
    std::vector<MusicPlaylist> playlists() const override;
    std::vector<MusicItem> songs() const override;
    void beginGeneratingPlaybackNotifications() override;
    void endGeneratingPlaybackNotifications() override;

  private:
    struct Library;
    struct Snapshot;
    // Runs `command` on a connection, opening one when needed and allowed; a connection that
    // fails for any reason but a refused command is closed, and an old one is opened again once
    // at once. False when the server could not be reached or refused.
    bool perform(const std::function<bool(mpd_connection*)>& command) const;
    mpd_connection* connection() const;
    void closeConnection() const;
    void setAvailable(bool available) const;
    std::optional<Snapshot> snapshot() const;
    void poll();
    const Library& library() const;
    std::optional<std::string> songFile(MusicPersistentId song) const;

    MpdMusicPlayerOptions options_;
    mutable mpd_connection* connection_ = nullptr;
    // The address of the connection, or of the last attempt to make one.
    mutable MpdAddress address_;
    mutable bool connectionIsFresh_ = false;
    mutable bool available_ = false;
    mutable Backoff backoff_;
    mutable Date retryAt_;
    mutable std::unique_ptr<Library> library_;
    int generating_ = 0;
    std::shared_ptr<Timer> pollTimer_;
    std::unique_ptr<Snapshot> lastSnapshot_;
};

}  // namespace platform
