#pragma once

#include <memory>
#include <optional>
#include <string>

class SMPreferences;

namespace voice {

// Profile preference names read by the audio and battery code.
inline constexpr const char* kAudioFeedbackVolume = "audio_feedback_vol";
inline constexpr const char* kAudioDipMusic = "audio_dip_music";
inline constexpr const char* kBatterySavingOn = "battery_Saving_On";
inline constexpr const char* kBatterySavingPercentage = "battery_Saving_Percentage";

// The current profile's preference record `name`; none when there is no current profile or it
// has no such preference. The record belongs to the calling thread's context.
std::shared_ptr<SMPreferences> currentProfilePreferenceRecord(const std::string& name);
// Its value, read afresh from the store, unless a PreferenceOverride stands in for it.
std::optional<std::string> currentProfilePreference(const std::string& name);
// The value of the preference `name` held in `record` (none when the profile lacks it), unless
// a PreferenceOverride stands in for it.
std::optional<std::string> preferenceValue(const std::string& name,
                                           const std::shared_ptr<SMPreferences>& record);

// A value that stands in for the current profile's preference `name` while the object lives, for
// the options of one run (a recording's own countdown or auto-pause). Nothing is stored: the
// profile keeps its setting whatever happens to the run. The newest override of a name wins.
// Main thread; installing a new environment drops every override.
class PreferenceOverride {
  public:
    PreferenceOverride(std::string name, std::string value);
    ~PreferenceOverride();
    PreferenceOverride(const PreferenceOverride&) = delete;
    PreferenceOverride& operator=(const PreferenceOverride&) = delete;

  private:
    std::string name_;
};
// Writes the current profile's preference `name` (creating the record when the profile lacks
// it), stamps it and saves the store at once. False, with the reason in `error`, when there is
// no current profile or the store cannot save.
bool setCurrentProfilePreference(const std::string& name, const std::string& value,
                                 std::string* error = nullptr);

// A stored preference read as a flag the way the store writes them ("%i"): any whole number
// other than 0 is on; missing or unreadable text is off.
bool preferenceIsOn(const std::optional<std::string>& value);
// A stored preference read as a number; nothing when it is missing or not a number.
std::optional<double> preferenceNumber(const std::optional<std::string>& value);

}  // namespace voice
