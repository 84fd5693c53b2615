#pragma once

#include <memory>

#include "settings/preference_form_vc.h"

// The music settings: play music when the recording starts ("start_with_timer_start"), shuffle
// ("shuffle"), which music plays ("playlist": no music, all music or a library playlist), the
// power song ("powersong") and the address of the music server, kept for the whole device.
class SMMusicVC : public SMPreferenceFormVC {
  public:
    static constexpr const char* kTitleKey = "musicandaudio.title";
    static constexpr const char* kSectionKey = "musicandaudio.sectionTitle";
    static constexpr const char* kStartWithTimerKey = "musicandaudio.startwithtimer";
    static constexpr const char* kShuffleKey = "musicandaudio.shuffle";
    static constexpr const char* kPlaylistKey = "musicandaudio.music";
    static constexpr const char* kPowerSongKey = "musicandaudio.powersong";
    static constexpr const char* kNoPowerSongKey = "musicandaudio.powersong.value.none";
    static constexpr const char* kServerKey = "musicandaudio.server";
    static constexpr const char* kServerPlaceholderKey = "musicandaudio.server.placeholder";
    static constexpr const char* kServerInvalidTitleKey = "musicandaudio.server.invalid.title";
    static constexpr const char* kServerInvalidMessageKey = "musicandaudio.server.invalid.msg";
    static constexpr const char* kServerInvalidButtonKey = "musicandaudio.server.invalid.button";

    SMMusicVC();

    void widgetValueChanged(SMWidget& widget) override;
    const std::shared_ptr<SMWidget>& serverItem() const { return server_; }

  private:
    std::shared_ptr<SMWidget> server_;
};
