#pragma once

#include "settings/preference_form_vc.h"

// The music settings: play music when the recording starts ("start_with_timer_start"), shuffle
// ("shuffle"), and which music plays ("playlist": 0 none, 1 all music).
class SMMusicVC : public SMPreferenceFormVC {
  public:
    static constexpr const char* kTitleKey = "musicandaudio.title";
    static constexpr const char* kSectionKey = "musicandaudio.sectionTitle";
    static constexpr const char* kStartWithTimerKey = "musicandaudio.startwithtimer";
    static constexpr const char* kShuffleKey = "musicandaudio.shuffle";
    static constexpr const char* kPlaylistKey = "musicandaudio.music";
    static constexpr const char* kNotSetKey = "musicandaudio.music.value.notset";
    static constexpr const char* kAllMusicKey = "musicandaudio.music.value.allmusic";

    SMMusicVC();
};
