/*
 * Sets up the audio session for background playback mixed with other audio, and tracks whether an
 * interruption has suspended audio, so that audio is restored only once after it.
 */
#include "recording/deep_sleep_preventer.h"

#include <cstdio>

#include "platform/audio_output.h"
#include "platform/audio_session.h"
#include "platform/environment.h"
#include "platform/log.h"

namespace {

constexpr const char* kAudioDipLogFormat = "the audio dip value%d";

bool& interrupted() {
    // The flag is created on first use, which also registers an environment reset hook that sets
    // it back to false.
    static bool flag = [] {
        platform::Environment::addResetHook([] { interrupted() = false; });
        return false;
    }();
    return flag;
}

}  // namespace

void DeepSleepPreventer::setUpAudioSession(bool audioDip) {
    char line[64];
    // `audioDip` only reaches this log line, as 1 or 0.
    std::snprintf(line, sizeof line, kAudioDipLogFormat, audioDip ? 1 : 0);
    DebugCode::debugLogString(line);

    auto& session = *platform::env().audioSession;
    // The interruption listener is installed before the session is made active.
    session.initialize(&DeepSleepPreventer::openALInterruptionListener);
    session.setCategory(platform::AudioSession::Category::MediaPlayback);
    session.setMixWithOthers(true);
    session.setActive(true);
    platform::env().audioOutput->open();
}

void DeepSleepPreventer::setAudioDipWithValue(bool audioDip) {
    // The session is deactivated before the full setup runs again, which opens the audio output
    // once more.
    platform::env().audioSession->setActive(false);
    setUpAudioSession(audioDip);
}

void DeepSleepPreventer::openALInterruptionListener(int state) {
    if (state == platform::AudioSession::kBeginInterruption) {
        platform::env().audioSession->setActive(false);
        platform::env().audioOutput->suspend();
        interrupted() = true;
    } else if (state == platform::AudioSession::kEndInterruption) {
        // The end of an interruption takes the foreground path, which acts only while the flag is
        // set.
        applicationEnteredForground();
    }
}

void DeepSleepPreventer::applicationEnteredForground() {
    // Repeated calls after one interruption do nothing, because the flag is cleared on the first.
    if (!interrupted()) return;
    platform::env().audioSession->setActive(true);
    platform::env().audioOutput->resume();
    interrupted() = false;
}

bool DeepSleepPreventer::isInterrupted() {
    return interrupted();
}
