/*
 * Plays audio clips through OpenAL. open() picks the null back end when no sound device is found,
 * opens the default device and a context, and bumps generation_. Each Source record keeps its clip
 * and gain and is bound to OpenAL buffer and source names only by realise(), which stamps it with
 * the current generation. A record whose generation differs has no live OpenAL objects: release
 * skips it and start realises it again, so records survive a close and reopen. suspend and resume
 * detach and reattach the context, and realise refuses to create objects while suspended.
 */
#include "platform/openal_audio_output.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "platform/log.h"

namespace platform {

namespace {

// Runs once per process. It leaves the driver choice to OpenAL Soft when ALSOFT_DRIVERS is already
// set or a sound device seems present, and otherwise sets the null back end.
void chooseBackEndOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        const char* pulseServer = std::getenv("PULSE_SERVER");
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (std::getenv("ALSOFT_DRIVERS") != nullptr ||
            hasSoundDevice("/dev/snd", pulseServer ? pulseServer : "", runtime ? runtime : "")) {
            return;
        }
        ::setenv("ALSOFT_DRIVERS", "null", 0);
        log("audio: no sound device found, using OpenAL's null back end");
    });
}

// The back end OpenAL Soft was told to use first, empty when it chooses by itself.
std::string chosenBackEnd() {
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    if (drivers == nullptr) return {};
    const std::string list(drivers);
    // The first entry of the comma-separated list: "pulse,alsa" gives "pulse", and a list without
    // commas is returned whole.
    return list.substr(0, list.find(','));
}

using BufferDataStatic = void (*)(ALuint, ALenum, const ALvoid*, ALsizei, ALsizei);

// Looked up once per process: the extension either exists in the library or it does not.
BufferDataStatic bufferDataStatic(ALCdevice* device) {
    // The static is set on the first call with that call's device, and later calls get the same
    // pointer whatever device they pass. An empty pointer means plain alBufferData is used.
    static const BufferDataStatic function = [device] {
        if (alIsExtensionPresent("AL_EXT_STATIC_BUFFER") != AL_TRUE) return BufferDataStatic{};
        return reinterpret_cast<BufferDataStatic>(alcGetProcAddress(device, "alBufferDataStatic"));
    }();
    return function;
}

ALenum formatOf(const AudioClip& clip) {
    // Any channel count other than 1 is treated as stereo, and any bit depth other than 8 as
    // 16-bit.
    if (clip.channels == 1) return clip.bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    return clip.bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

}  // namespace

// A device counts as present when there is the ALSA device directory, a PULSE_SERVER value, or a
// PulseAudio or PipeWire socket under the runtime directory; errors from exists count as absent.
bool hasSoundDevice(const std::filesystem::path& alsaDevices, const std::string& pulseServer,
                    const std::filesystem::path& runtimeDirectory) {
    std::error_code ec;
    if (std::filesystem::exists(alsaDevices, ec) || !pulseServer.empty()) return true;
    if (runtimeDirectory.empty()) return false;
    return std::filesystem::exists(runtimeDirectory / "pulse" / "native", ec) ||
           std::filesystem::exists(runtimeDirectory / "pipewire-0", ec);
}

OpenALAudioOutput::~OpenALAudioOutput() {
    close();
}

bool OpenALAudioOutput::open() {
    // Reopening closes any previous device and context first.
    close();
    chooseBackEndOnce();
    auto* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        log("audio: no OpenAL device could be opened; phrases are skipped");
        return false;
    }
    auto* context = alcCreateContext(device, nullptr);
    // On failure everything opened so far is undone, leaving the output closed.
    if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
        if (context != nullptr) alcDestroyContext(context);
        alcCloseDevice(device);
        log("audio: no OpenAL context could be created; phrases are skipped");
        return false;
    }
    device_ = device;
    context_ = context;
    suspended_ = false;
    // The new generation marks every existing record as unbound in this context, so start()
    // creates fresh OpenAL objects for it.
    ++generation_;
    const char* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    deviceName_ = name != nullptr ? name : "";
    const std::string backEnd = chosenBackEnd();
    if (backEnd == "null") {
        log("audio: OpenAL plays on \"" + deviceName_ +
            "\" through the null back end (no sound device: nothing is heard)");
    } else if (!backEnd.empty()) {
        log("audio: OpenAL plays on \"" + deviceName_ + "\" through the " + backEnd + " back end");
    } else {
        log("audio: OpenAL plays on \"" + deviceName_ + "\"");
    }
    return true;
}

void OpenALAudioOutput::close() {
    if (context_ == nullptr) return;
    // The context must be current for the deletes in release() to reach its objects.
    alcMakeContextCurrent(static_cast<ALCcontext*>(context_));
    // Records stay in sources_ with their clip and gain; only their OpenAL objects are freed.
    for (auto& [id, source] : sources_) release(source);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
    context_ = nullptr;
    device_ = nullptr;
    suspended_ = false;
    deviceName_.clear();
}

void OpenALAudioOutput::suspend() {
    if (context_ == nullptr) return;
    // The context is detached before being suspended; nothing is played until resume reattaches
    // it.
    alcMakeContextCurrent(nullptr);
    alcSuspendContext(static_cast<ALCcontext*>(context_));
    suspended_ = true;
}

void OpenALAudioOutput::resume() {
    if (context_ == nullptr) return;
    alcMakeContextCurrent(static_cast<ALCcontext*>(context_));
    alcProcessContext(static_cast<ALCcontext*>(context_));
    suspended_ = false;
}

std::optional<AudioOutput::SourceId> OpenALAudioOutput::createSource(
    std::shared_ptr<const AudioClip> clip, float gain) {
    // An empty clip, a null clip or a closed output gives no id.
    if (context_ == nullptr || !clip || clip->frameCount() == 0) return std::nullopt;
    Source source{std::move(clip), gain};
    // A record is kept only when OpenAL objects can be made for it right now.
    if (!realise(source)) return std::nullopt;
    // Ids count up from nextId_ and are never handed out twice.
    const SourceId id = nextId_++;
    sources_[id] = std::move(source);
    return id;
}

bool OpenALAudioOutput::realise(Source& source) {
    // A record already bound in this generation needs nothing more.
    if (source.generation == generation_) return true;
    if (context_ == nullptr || suspended_) return false;
    // Clears any earlier error so that the check below sees only the errors of this setup.
    alGetError();
    ALuint buffer = 0;
    ALuint name = 0;
    alGenBuffers(1, &buffer);
    alGenSources(1, &name);
    const auto& clip = *source.clip;
    const auto size = static_cast<ALsizei>(clip.bytes.size());
    // The static-buffer extension lets OpenAL read the clip's bytes in place instead of copying
    // them.
    if (auto attach = bufferDataStatic(static_cast<ALCdevice*>(device_))) {
        // The clip outlives the buffer: the record keeps it for the life of the output.
        attach(buffer, formatOf(clip), clip.bytes.data(), size, clip.sampleRate);
    } else {
        alBufferData(buffer, formatOf(clip), clip.bytes.data(), size, clip.sampleRate);
    }
    alSourcei(name, AL_LOOPING, AL_FALSE);
    alSourcef(name, AL_PITCH, 1.0f);
    alSourcef(name, AL_GAIN, source.gain);
    alSourcei(name, AL_BUFFER, static_cast<ALint>(buffer));
    // Any failure in the calls above deletes both names and leaves the record unbound.
    if (alGetError() != AL_NO_ERROR) {
        alDeleteSources(1, &name);
        alDeleteBuffers(1, &buffer);
        log("audio: OpenAL refused a clip");
        return false;
    }
    source.buffer = buffer;
    source.source = name;
    source.generation = generation_;
    return true;
}

void OpenALAudioOutput::release(Source& source) {
    // A record not bound in this generation owns nothing to delete; generation 0 marks it unbound
    // afterwards.
    if (source.generation != generation_) return;
    alSourceStop(source.source);
    alDeleteSources(1, &source.source);
    alDeleteBuffers(1, &source.buffer);
    source.generation = 0;
}

void OpenALAudioOutput::setGain(SourceId id, float gain) {
    auto found = sources_.find(id);
    if (found == sources_.end()) return;
    found->second.gain = gain;
    // The gain is stored either way, and start() applies it when the source is next played.
    if (found->second.generation == generation_ && context_ != nullptr && !suspended_) {
        alSourcef(found->second.source, AL_GAIN, gain);
    }
}

bool OpenALAudioOutput::start(SourceId id) {
    auto found = sources_.find(id);
    if (found == sources_.end() || !realise(found->second)) return false;
    // The stored gain is applied again, which covers changes made while the output was suspended
    // or closed.
    alSourcef(found->second.source, AL_GAIN, found->second.gain);
    alSourcePlay(found->second.source);
    // lastStarted_ records only the most recent successful start.
    if (alGetError() != AL_NO_ERROR) return false;
    lastStarted_ = id;
    return true;
}

bool OpenALAudioOutput::isPlaying(SourceId id) const {
    // While suspended no OpenAL query is made, and only the most recently started source counts as
    // playing.
    if (suspended_) return lastStarted_ == id;
    auto found = sources_.find(id);
    if (found == sources_.end() || found->second.generation != generation_ || context_ == nullptr)
        return false;
    ALint state = AL_STOPPED;
    alGetSourcei(found->second.source, AL_SOURCE_STATE, &state);
    // A stopped, paused or initial source reports false.
    return state == AL_PLAYING;
}

}  // namespace platform
