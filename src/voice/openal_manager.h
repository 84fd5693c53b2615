#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio_output.h"
#include "platform/run_loop.h"

// Told when a clip started by `SMOpenALManager` has stopped playing.
class SMOpenALManagerDelegate {
public:
    virtual ~SMOpenALManagerDelegate() = default;
    virtual void soundHasFinishedPlaying() = 0;
};

// Plays phrase clips one at a time through the environment's audio output. Each clip file is
// read and uploaded once, on first use, and kept for the life of the process (of the installed
// environment in tests). The end of a clip is found by a run-loop timer that looks at the
// playing source every 5 ms and tells the delegate on the main thread. Main thread only.
class SMOpenALManager {
public:
    using SourceId = platform::AudioOutput::SourceId;
    static constexpr platform::TimeInterval kStatusPollInterval = 0.005;

    // The process-wide manager, created on first use; installing an environment drops it.
    static std::shared_ptr<SMOpenALManager> sharedAudioManager();

    explicit SMOpenALManager(std::shared_ptr<platform::AudioOutput> output);
    ~SMOpenALManager();
    SMOpenALManager(const SMOpenALManager&) = delete;
    SMOpenALManager& operator=(const SMOpenALManager&) = delete;

    // Loads the clip at `path` into a new source. Nothing when the file cannot be read (the
    // reader says why on standard output) or the output cannot take it.
    std::optional<SourceId> addSoundFile(const std::string& path);
    // Plays the clip at `path`, loading it first when needed, and watches for its end. False
    // (and no watching, no delegate call) when it cannot be played.
    bool playsound(const std::string& path);
    // One look at the playing source; tells the delegate once it has stopped.
    void checkStatus();

    float volume() const { return volume_; }
    void setVolume(float volume) { volume_ = volume; }
    // Not retained: the delegate clears itself before it goes away.
    SMOpenALManagerDelegate* delegate() const { return delegate_; }
    void setDelegate(SMOpenALManagerDelegate* delegate) { delegate_ = delegate; }

    std::optional<SourceId> sourcePlaying() const { return sourcePlaying_; }
    const std::map<std::string, SourceId>& soundReferences() const { return soundReferences_; }

private:
    void stopWatching();

    std::shared_ptr<platform::AudioOutput> output_;
    std::map<std::string, SourceId> soundReferences_;
    std::optional<SourceId> sourcePlaying_;
    float volume_ = 1.0f;
    SMOpenALManagerDelegate* delegate_ = nullptr;
    std::shared_ptr<platform::Timer> watcher_;
};
