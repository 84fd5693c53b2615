#pragma once

#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "voice/openal_manager.h"
#include "voice/spoken_phrase.h"

class SMPaceInterval;
class SMPreferences;

// Application-wide keys the phrase player reads and writes.
inline constexpr const char* kPauseAudioFileAfterSelectTestAudio =
    "PAUSE_AUDIO_FILE_AFTER_SELECT_TEST_AUDIO";
inline constexpr const char* kFirstTimePlayed = "FIRST_TIME_PLAYED";
inline constexpr const char* kCountDownInProgress = "COUNT_DOWN_PREGRESS";
inline constexpr const char* kIpodLaunched = "IPOD_LAUNCHED";
// Posted (no object) each time the queue has been played to its end.
inline constexpr const char* kAudioFilesFinishedAfterPlay = "AUDIO_FILES_FINISHED_AFTER_PLAY";

// Speaks phrases made of recorded clips. Callers queue phrases (`sayAction`, `sayStat`,
// `sayPaceInterval`, `addSoundFile`) and then call `playFile`; the queue plays one clip after the
// other, and the user's music is paused meanwhile when "audio_dip_music" is on. A clip that
// cannot be loaded is skipped. The queue, `playing` and the hold check are guarded by the
// player's lock; notifications and music calls are made outside it, so their handlers may queue
// and play again. Main thread.
class SMSoundPlayer : public SMOpenALManagerDelegate {
public:
    // The process-wide player, created on first use; installing an environment drops it.
    static std::shared_ptr<SMSoundPlayer> getSharedSoundPlayer();

    explicit SMSoundPlayer(std::shared_ptr<SMOpenALManager> openalManager);
    ~SMSoundPlayer() override;
    SMSoundPlayer(const SMSoundPlayer&) = delete;
    SMSoundPlayer& operator=(const SMSoundPlayer&) = delete;

    // Appends clip `name` (a file "<name>.caf" in the sounds folder) to the queue.
    void addSoundFile(const std::string& name);
    void sayAction(int action);
    void sayStat(int statType, double statValue, int statUnit, int decimalPlaces);
    void sayPaceInterval(const voice::PaceIntervalAnnouncement& interval, int when);
    // A stored interval; a missing pace or amount reads as 0.
    void sayPaceInterval(const SMPaceInterval& interval, int when);

    // Pauses the music if required, then starts the next queued clip unless one is playing.
    void playFile();
    // Holds the queue after the current clip (the audio settings screen's test).
    void stopPlay();
    // Releases the hold.
    void againPlayFile();
    void soundHasFinishedPlaying() override;

    bool playing() const;
    bool singular() const;
    // Full paths of the clips still to play, oldest first.
    std::deque<std::string> soundFilesArray() const;

    // Where the clip files are; by default "Sounds.bundle" in the shipped resources.
    const std::filesystem::path& soundsDirectory() const { return soundsDirectory_; }
    void setSoundsDirectory(std::filesystem::path directory) {
        soundsDirectory_ = std::move(directory);
    }

private:
    void appendLocked(const voice::ClipNames& names);
    void playFileAfterUpdate();
    // The float value of the profile's "audio_feedback_vol"; nothing when it cannot be read.
    std::optional<double> volumePreference();
    void pauseMusicIfRequired();
    void resumeMusicIfRequired();

    mutable std::mutex lock_;
    std::deque<std::string> queue_;
    bool playing_ = false;
    bool singular_ = false;
    std::filesystem::path soundsDirectory_;
    std::shared_ptr<SMOpenALManager> openalManager_;
    // The profile's "audio_feedback_vol" record, looked up once at creation; its value is read
    // at every clip start.
    std::shared_ptr<SMPreferences> prefVolume_;
};
