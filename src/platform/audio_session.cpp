/*
 * Keeps the interruption listener, counts changes from active to inactive, and hands interruption
 * states to the listener when one is installed.
 */
#include "platform/audio_session.h"

namespace platform {

void AudioSession::initialize(InterruptionListener listener) {
    listener_ = std::move(listener);
}

void AudioSession::setActive(bool active) {
    if (active_ && !active) ++deactivations_;
    active_ = active;
}

void AudioSession::interrupt(int state) {
    if (listener_) listener_(state);
}

}  // namespace platform
