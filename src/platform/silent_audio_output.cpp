/*
 * Stands in for a sound device: nothing is heard, but a started source counts as playing for its
 * clip's duration by the clock, and each start is recorded with its time.
 */
#include "platform/silent_audio_output.h"

#include "platform/log.h"

namespace platform {

bool SilentAudioOutput::open() {
    open_ = true;
    suspended_ = false;
    // Each open counts a new generation.
    ++generation_;
    log("audio: playing on the silent output (no sound device)");
    return true;
}

void SilentAudioOutput::close() {
    open_ = false;
    // Closing ends all playback, so after reopening a source plays only once started again.
    for (auto& [id, source] : sources_) source.playingUntil.reset();
}

std::string SilentAudioOutput::deviceName() const {
    return open_ ? "silent" : "";
}

std::optional<AudioOutput::SourceId> SilentAudioOutput::createSource(
    std::shared_ptr<const AudioClip> clip, float gain) {
    if (!open_ || !clip || clip->frameCount() == 0) return std::nullopt;
    // Ids follow the number of sources: the first gets 1, the second 2.
    const auto id = static_cast<SourceId>(sources_.size() + 1);
    sources_[id] = Source{std::move(clip), gain, std::nullopt};
    return id;
}

void SilentAudioOutput::setGain(SourceId source, float gain) {
    if (auto found = sources_.find(source); found != sources_.end()) found->second.gain = gain;
}

bool SilentAudioOutput::start(SourceId source) {
    auto found = sources_.find(source);
    if (!open_ || found == sources_.end()) return false;
    found->second.playingUntil =
        clock_.now().dateByAddingTimeInterval(found->second.clip->duration());
    starts_.push_back({source, clock_.now()});
    return true;
}

bool SilentAudioOutput::isPlaying(SourceId source) const {
    auto found = sources_.find(source);
    if (!open_ || found == sources_.end() || !found->second.playingUntil) return false;
    // Playing until the clock reaches the end time: a 2 s clip started at 10 s plays while now is
    // before 12 s.
    return clock_.now() < *found->second.playingUntil;
}

float SilentAudioOutput::gain(SourceId source) const {
    auto found = sources_.find(source);
    return found == sources_.end() ? 0.0f : found->second.gain;
}

}  // namespace platform
