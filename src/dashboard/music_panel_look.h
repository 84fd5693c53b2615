#pragma once

#include "platform/ui/geometry.h"

// The colours the music view's panels share: the dashboard's dark panels, white for what is read
// first, a light grey for what explains it, and the blue that marks what plays.
namespace music_look {

inline const platform::ui::Color kPanel{0.10, 0.11, 0.125, 1};
inline const platform::ui::Color kText{1, 1, 1, 1};
inline const platform::ui::Color kCaption{0.80, 0.84, 0.88, 1};
inline const platform::ui::Color kLine{0.22, 0.24, 0.27, 1};
inline const platform::ui::Color kPlaying{0.18, 0.72, 0.96, 1};

}  // namespace music_look
