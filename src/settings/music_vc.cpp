#include "settings/music_vc.h"

#include "data/sm_defaults.h"
#include "platform/environment.h"
#include "voice/profile_preference.h"

SMMusicVC::SMMusicVC() : SMPreferenceFormVC(kTitleKey) {
    auto section = addSection(kSectionKey);
    addSwitch(*section, 1, kStartWithTimerKey, SMDefaults::kStartWithTimerStart);
    addSwitch(*section, 2, kShuffleKey, SMDefaults::kShuffle);
    addListPicker(
        *section, 3, kPlaylistKey, SMDefaults::kPlaylist,
        {platform::localizedString(kNotSetKey), platform::localizedString(kAllMusicKey)},
        [](int row) { return std::to_string(row); },
        [](const std::string& stored) {
            return voice::preferenceNumber(stored).value_or(0) == 1 ? 1 : 0;
        });
}
