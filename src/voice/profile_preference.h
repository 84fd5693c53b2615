#pragma once

#include <optional>
#include <string>

namespace voice {

// Profile preference names read by the audio and battery code.
inline constexpr const char* kAudioFeedbackVolume = "audio_feedback_vol";
inline constexpr const char* kAudioDipMusic = "audio_dip_music";
inline constexpr const char* kBatterySavingOn = "battery_Saving_On";
inline constexpr const char* kBatterySavingPercentage = "battery_Saving_Percentage";

// The value of the current profile's preference `name`; nothing when there is no such
// preference. Until profiles are kept in the object store, the values live in memory for the
// life of the installed environment, starting from the profile defaults. Main thread only.
std::optional<std::string> currentProfilePreference(const std::string& name);
// Writes the current profile's preference `name`.
void setCurrentProfilePreference(const std::string& name, const std::string& value);

// A stored preference read as a flag the way the store writes them ("%i"): any whole number
// other than 0 is on; missing or unreadable text is off.
bool preferenceIsOn(const std::optional<std::string>& value);
// A stored preference read as a number; nothing when it is missing or not a number.
std::optional<double> preferenceNumber(const std::optional<std::string>& value);

}  // namespace voice
