#pragma once

namespace platform {

// The user's music player, as far as spoken phrases need it: they pause the music while they
// speak and start it again afterwards. Main thread only.
class MusicPlayer {
public:
    enum class PlaybackState { Stopped, Playing, Paused, Interrupted };

    virtual ~MusicPlayer() = default;
    virtual PlaybackState playbackState() const = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
};

// A player without a music library: it keeps the state it is told, and nothing is heard. Used
// when no music server is configured, and by tests.
class EmptyLibraryMusicPlayer final : public MusicPlayer {
public:
    PlaybackState playbackState() const override { return state_; }
    void play() override { state_ = PlaybackState::Playing; }
    void pause() override { state_ = PlaybackState::Paused; }

private:
    PlaybackState state_ = PlaybackState::Stopped;
};

}  // namespace platform
