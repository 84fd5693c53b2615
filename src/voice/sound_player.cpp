/*
 * Turns queued phrases into clip playback. The say methods convert codes into clip names through
 * the voice phrase functions and append full paths under the lock; playFile pauses the music when
 * required and starts the first playable clip. When a clip ends, the manager calls
 * soundHasFinishedPlaying, which clears playing_ and starts the next one, so the queue drains one
 * clip per callback. Once it is empty the player clears kFirstTimePlayed, posts
 * kAudioFilesFinishedAfterPlay and may resume the music. stopPlay marks the player as playing so
 * nothing new starts until againPlayFile or the end of a clip clears the mark.
 */
#include "voice/sound_player.h"

#include "data/pace_interval.h"
#include "data/preferences.h"
#include "platform/environment.h"
#include "platform/music_player.h"
#include "platform/paths.h"
#include "voice/profile_preference.h"

namespace {

// The hook, registered on first use, drops the player; the next getSharedSoundPlayer then builds
// one around the manager current at that time.
std::shared_ptr<SMSoundPlayer>& sharedInstance() {
    static std::shared_ptr<SMSoundPlayer> instance = [] {
        platform::Environment::addResetHook([] { sharedInstance().reset(); });
        return std::shared_ptr<SMSoundPlayer>();
    }();
    return instance;
}

// Clip paths are "<folder>/<name>.caf".
std::string clipPath(const std::filesystem::path& folder, const std::string& name) {
    // A folder "/r/Sounds.bundle" and the name "mile" give "/r/Sounds.bundle/mile.caf".
    return folder.string() + "/" + name + ".caf";
}

bool dipMusic() {
    // Read afresh on each call, so an override or a changed setting takes effect on the next clip.
    return voice::preferenceIsOn(voice::currentProfilePreference(voice::kAudioDipMusic));
}

}  // namespace

std::shared_ptr<SMSoundPlayer> SMSoundPlayer::getSharedSoundPlayer() {
    auto& instance = sharedInstance();
    if (!instance)
        instance = std::make_shared<SMSoundPlayer>(SMOpenALManager::sharedAudioManager());
    return instance;
}

SMSoundPlayer::SMSoundPlayer(std::shared_ptr<SMOpenALManager> openalManager)
    : soundsDirectory_(platform::resourcesDirectory() / "Sounds.bundle"),
      openalManager_(std::move(openalManager)) {
    openalManager_->setDelegate(this);
    // Looked up once, so this record follows the profile that was current at creation.
    prefVolume_ = voice::currentProfilePreferenceRecord(voice::kAudioFeedbackVolume);
}

SMSoundPlayer::~SMSoundPlayer() {
    // Cleared only while still registered, so a newer player that has taken over the manager keeps
    // its registration.
    if (openalManager_->delegate() == this) openalManager_->setDelegate(nullptr);
}

void SMSoundPlayer::addSoundFile(const std::string& name) {
    std::lock_guard lock(lock_);
    appendLocked({name});
}

void SMSoundPlayer::appendLocked(const voice::ClipNames& names) {
    // Paths are built from the folder in use at queueing time; a later setSoundsDirectory does not
    // change clips already queued.
    for (const auto& name : names) queue_.push_back(clipPath(soundsDirectory_, name));
}

void SMSoundPlayer::sayAction(int action) {
    std::lock_guard lock(lock_);
    appendLocked(voice::actionClips(action));
}

void SMSoundPlayer::sayStat(int statType, double statValue, int statUnit, int decimalPlaces) {
    std::lock_guard lock(lock_);
    // singular_ is passed by reference so the phrase builder can record the form it chose for the
    // last number.
    appendLocked(voice::statClips(statType, statValue, statUnit, decimalPlaces, singular_));
}

void SMSoundPlayer::sayPaceInterval(const voice::PaceIntervalAnnouncement& interval, int when) {
    std::lock_guard lock(lock_);
    appendLocked(voice::paceIntervalClips(interval, when, singular_));
}

void SMSoundPlayer::sayPaceInterval(const SMPaceInterval& interval, int when) {
    // A missing pace becomes 0 ("stop") and a missing amount 0.0.
    sayPaceInterval(voice::PaceIntervalAnnouncement{static_cast<int>(interval.pace().value_or(0)),
                                                    static_cast<int>(interval.type()),
                                                    interval.amount().value_or(0.0)},
                    when);
}

void SMSoundPlayer::playFile() {
    pauseMusicIfRequired();
    playFileAfterUpdate();
}

void SMSoundPlayer::stopPlay() {
    {
        std::lock_guard lock(lock_);
        // With playing_ set, the playFile below only pauses the music when required and starts no
        // clip.
        playing_ = true;
    }
    playFile();
}

void SMSoundPlayer::againPlayFile() {
    {
        std::lock_guard lock(lock_);
        // Cleared so that playFileAfterUpdate may start the next clip.
        playing_ = false;
    }
    playFile();
}

void SMSoundPlayer::soundHasFinishedPlaying() {
    againPlayFile();
}

void SMSoundPlayer::playFileAfterUpdate() {
    auto& defaults = *platform::env().defaults;
    {
        std::lock_guard lock(lock_);
        // While a clip plays or the test hold is set, this returns without posting anything or
        // resuming the music.
        if (playing_ || defaults.boolForKey(kPauseAudioFileAfterSelectTestAudio)) return;
        while (!queue_.empty()) {
            playing_ = true;
            // The volume is read for every clip; an unreadable value leaves the manager's previous
            // volume in place.
            const auto volume = voice::preferenceNumber(
                voice::currentProfilePreference(voice::kAudioFeedbackVolume));
            if (volume) openalManager_->setVolume(static_cast<float>(*volume));
            const std::string path = queue_.front();
            queue_.pop_front();
            // A clip that cannot be played is dropped and the next one tried, so the queue
            // never stalls waiting for an end that will not come.
            if (openalManager_->playsound(path)) return;
        }
        // Reached only once the queue is empty with no clip started.
        playing_ = false;
    }
    // Runs outside the lock, so observers of the notification may queue clips and call playFile
    // again without blocking on lock_.
    defaults.setBool(kFirstTimePlayed, false);
    defaults.synchronize();
    platform::env().notifications->post(kAudioFilesFinishedAfterPlay);
    // The music stays paused while a countdown is in progress.
    if (!defaults.boolForKey(kCountDownInProgress)) resumeMusicIfRequired();
}

std::optional<double> SMSoundPlayer::volumePreference() {
    // None when the profile had no such record when the player was created.
    return prefVolume_ ? voice::preferenceNumber(prefVolume_->value()) : std::nullopt;
}

// The music's state is asked first: it is cheap, and the preference needs the store.
void SMSoundPlayer::pauseMusicIfRequired() {
    auto& music = *platform::env().musicPlayer;
    // Music that is paused or stopped, or a dip setting that is off, leaves everything untouched.
    if (music.playbackState() != platform::MusicPlayer::PlaybackState::Playing || !dipMusic()) {
        return;
    }
    music.pause();
    auto& defaults = *platform::env().defaults;
    // kIpodLaunched marks that this player paused the music, so resumeMusicIfRequired restarts
    // only music it paused.
    defaults.setBool(kIpodLaunched, true);
    defaults.synchronize();
}

void SMSoundPlayer::resumeMusicIfRequired() {
    auto& music = *platform::env().musicPlayer;
    auto& defaults = *platform::env().defaults;
    if (music.playbackState() != platform::MusicPlayer::PlaybackState::Paused ||
        !defaults.boolForKey(kIpodLaunched) || !dipMusic()) {
        return;
    }
    music.play();
    // Removed so that a later pause made by the user is not undone.
    defaults.removeObject(kIpodLaunched);
    defaults.synchronize();
}

bool SMSoundPlayer::playing() const {
    std::lock_guard lock(lock_);
    return playing_;
}

bool SMSoundPlayer::singular() const {
    std::lock_guard lock(lock_);
    return singular_;
}

std::deque<std::string> SMSoundPlayer::soundFilesArray() const {
    std::lock_guard lock(lock_);
    return queue_;
}
