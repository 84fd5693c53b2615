#pragma once

#include <map>
#include <vector>

#include "platform/audio_output.h"
#include "platform/clock.h"

namespace platform {

// A sound device that makes no sound: a started source plays for its clip's length on `clock`.
// Tests use it on manual time; it also stands in where no real output is wanted.
class SilentAudioOutput final : public AudioOutput {
public:
    explicit SilentAudioOutput(const Clock& clock) : clock_(clock) {}

    bool open() override;
    void close() override;
    bool isOpen() const override { return open_; }
    void suspend() override { suspended_ = true; }
    void resume() override { suspended_ = false; }
    bool isSuspended() const override { return suspended_; }
    std::string deviceName() const override;
    std::uint64_t contextGeneration() const override { return generation_; }

    std::optional<SourceId> createSource(std::shared_ptr<const AudioClip> clip,
                                         float gain) override;
    void setGain(SourceId source, float gain) override;
    bool start(SourceId source) override;
    bool isPlaying(SourceId source) const override;

    struct Start {
        SourceId source;
        Date time;
    };
    // What a test asks of what was played.
    float gain(SourceId source) const;
    const std::vector<Start>& starts() const { return starts_; }

private:
    struct Source {
        std::shared_ptr<const AudioClip> clip;
        float gain = 1.0f;
        std::optional<Date> playingUntil;
    };

    const Clock& clock_;
    bool open_ = false;
    bool suspended_ = false;
    std::uint64_t generation_ = 0;
    std::vector<Start> starts_;
    std::map<SourceId, Source> sources_;
};

}  // namespace platform
