#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "platform/audio_output.h"

namespace platform {

// The sound device through OpenAL Soft. Before its first use of OpenAL it picks the null back
// end when the machine has no sound device at all (and no ALSOFT_DRIVERS is set), so the program
// runs — silently — on a headless machine and says so in the log. OpenAL Soft reads its back end
// and configuration (ALSOFT_DRIVERS, ALSOFT_CONF) once per process.
//
// Clip bytes are attached to buffers without a copy when the library offers
// "alBufferDataStatic"; otherwise they are uploaded once. Main thread only.
class OpenALAudioOutput final : public AudioOutput {
public:
    OpenALAudioOutput() = default;
    ~OpenALAudioOutput() override;
    OpenALAudioOutput(const OpenALAudioOutput&) = delete;
    OpenALAudioOutput& operator=(const OpenALAudioOutput&) = delete;

    bool open() override;
    void close() override;
    bool isOpen() const override { return context_ != nullptr; }
    void suspend() override;
    void resume() override;
    bool isSuspended() const override { return suspended_; }
    std::string deviceName() const override { return deviceName_; }
    std::uint64_t contextGeneration() const override { return generation_; }

    std::optional<SourceId> createSource(std::shared_ptr<const AudioClip> clip,
                                         float gain) override;
    void setGain(SourceId source, float gain) override;
    bool start(SourceId source) override;
    bool isPlaying(SourceId source) const override;

private:
    struct Source {
        std::shared_ptr<const AudioClip> clip;
        float gain = 1.0f;
        unsigned buffer = 0;
        unsigned source = 0;
        std::uint64_t generation = 0;  // the context the two names above belong to; 0: none
    };

    // The OpenAL source of `id` on the current context, uploading the clip when needed.
    bool realise(Source& source);
    void release(Source& source);

    void* device_ = nullptr;   // ALCdevice*
    void* context_ = nullptr;  // ALCcontext*
    bool suspended_ = false;
    std::string deviceName_;
    std::uint64_t generation_ = 0;
    std::map<SourceId, Source> sources_;
    SourceId nextId_ = 1;
    // While suspended the library cannot be asked; the last started source counts as playing,
    // so a queue waits for the interruption to end instead of draining.
    std::optional<SourceId> lastStarted_;
};

// Whether the machine offers OpenAL Soft a sound device: ALSA devices (`alsaDevices`, normally
// /dev/snd), a PulseAudio server named in `pulseServer` ($PULSE_SERVER), or a PulseAudio or
// PipeWire socket in `runtimeDirectory` ($XDG_RUNTIME_DIR).
bool hasSoundDevice(const std::filesystem::path& alsaDevices, const std::string& pulseServer,
                    const std::filesystem::path& runtimeDirectory);

}  // namespace platform
