/*
 * Plays sound files through the platform audio output from one lazily created shared manager. Each
 * file's source is created on its first play and reused by path afterwards. A repeating timer
 * polls the playing source and tells the delegate once it has stopped.
 */
#include "voice/openal_manager.h"

#include "platform/audio_clip.h"
#include "platform/environment.h"

namespace {

std::shared_ptr<SMOpenALManager>& sharedInstance() {
    // The lambda runs only on first use, so the environment reset hook is registered once and the
    // instance starts empty.
    static std::shared_ptr<SMOpenALManager> instance = [] {
        platform::Environment::addResetHook([] { sharedInstance().reset(); });
        return std::shared_ptr<SMOpenALManager>();
    }();
    return instance;
}

}  // namespace

std::shared_ptr<SMOpenALManager> SMOpenALManager::sharedAudioManager() {
    auto& instance = sharedInstance();
    if (!instance) instance = std::make_shared<SMOpenALManager>(platform::env().audioOutput);
    return instance;
}

SMOpenALManager::SMOpenALManager(std::shared_ptr<platform::AudioOutput> output)
    : output_(std::move(output)) {}

SMOpenALManager::~SMOpenALManager() {
    // The timer's callback captures this, so stopping it here keeps it from running on a destroyed
    // manager.
    stopWatching();
}

std::optional<SMOpenALManager::SourceId> SMOpenALManager::addSoundFile(const std::string& path) {
    if (!output_) return std::nullopt;
    auto clip = platform::readAudioClip(path);
    if (!clip) return std::nullopt;
    auto source = output_->createSource(
        std::make_shared<const platform::AudioClip>(std::move(*clip)), volume_);
    // Only a created source is cached, so a file that failed is tried again on its next play.
    if (source) soundReferences_[path] = *source;
    return source;
}

bool SMOpenALManager::playsound(const std::string& path) {
    std::optional<SourceId> source;
    if (auto found = soundReferences_.find(path); found != soundReferences_.end()) {
        source = found->second;
    } else {
        source = addSoundFile(path);
    }
    if (!source) return false;
    output_->setGain(*source, volume_);
    if (!output_->start(*source)) return false;
    sourcePlaying_ = source;
    // Any earlier watcher is stopped, so only the latest sound is polled and the delegate is told
    // once.
    stopWatching();
    watcher_ = platform::env().runLoop->scheduleTimer(kStatusPollInterval, true,
                                                      [this](platform::Timer&) { checkStatus(); });
    return true;
}

void SMOpenALManager::checkStatus() {
    if (sourcePlaying_ && output_->isPlaying(*sourcePlaying_)) return;
    stopWatching();
    if (delegate_ != nullptr) delegate_->soundHasFinishedPlaying();
}

void SMOpenALManager::stopWatching() {
    if (watcher_) watcher_->invalidate();
    watcher_.reset();
}
