#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio_clip.h"

namespace platform {

// The sound device phrase clips play through: one device with one current context, and sound
// sources that each hold one clip. Main thread only.
//
// A source is created while the output is open and stays valid for the life of the output: when
// the device is closed and opened again, the output uploads the kept clip again on first use.
// Operations on a source while the output is closed do nothing and report not playing.
class AudioOutput {
public:
    using SourceId = std::uint32_t;

    virtual ~AudioOutput() = default;

    // Opens the default device and makes a new context current; says in the log which device
    // plays. Returns false (and logs why) when there is none; the output then stays closed.
    virtual bool open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // An interruption: no context is current and the context stops processing.
    virtual void suspend() = 0;
    // The end of an interruption: the context is current again and processing.
    virtual void resume() = 0;
    virtual bool isSuspended() const = 0;
    // The name of the open device, empty when closed.
    virtual std::string deviceName() const = 0;
    // Counts successful opens, so callers can tell that a context was created anew.
    virtual std::uint64_t contextGeneration() const = 0;

    // A source holding `clip`, not looping, at pitch 1.0 and gain `gain` (1.0 = full). Nothing
    // when the output is closed or cannot take the clip.
    virtual std::optional<SourceId> createSource(std::shared_ptr<const AudioClip> clip,
                                                 float gain) = 0;
    virtual void setGain(SourceId source, float gain) = 0;
    // Plays the source from its start. False when it cannot be started.
    virtual bool start(SourceId source) = 0;
    virtual bool isPlaying(SourceId source) const = 0;
};

}  // namespace platform
