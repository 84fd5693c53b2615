/*
 * Tests the shared sound player against the test environment's silent audio output. Each test
 * writes its own clips into a Sounds.bundle under the data directory, queues phrases or file names
 * and calls playFile. It then advances the fake event loop and checks which clips the output
 * started, when, at what gain, and how many finished notifications were posted. The fixture
 * creates a current profile, so the player can read its volume and music-dipping preferences.
 * Output source ids are mapped back to clip names through the audio manager's loaded sound
 * references.
 */
#include "voice/sound_player.h"

#include <gtest/gtest.h>

#include <fstream>

#include "clip_files.h"
#include "data/pace_interval.h"
#include "data/profile_dao.h"
#include "platform/test_environment.h"
#include "voice/profile_preference.h"

namespace {

// Profile preferences live in the store; this gives the test's store a current profile with the
// volume preference a new profile is given.
bool makeCurrentProfile() {
    // The && chain stops at the first failing step, and the helper returns false in that case.
    SMProfileDAO dao;
    return dao.createProfileWithError() && dao.saveUpdates() &&
           voice::setCurrentProfilePreference(voice::kAudioFeedbackVolume, "1.000000");
}

struct Started {
    std::string name;
    double at;  // seconds after the test began
};

class SoundPlayerTest : public testing::Test {
protected:
    // This runs after every member initialiser, so the profile already exists and the player is
    // already fetched. The body then creates the directory, opens the output and points the player
    // at that directory.
    SoundPlayerTest() {
        std::filesystem::create_directories(sounds_);
        test_.audioOutput().open();
        player_->setSoundsDirectory(sounds_);
    }

    void clip(const std::string& name, double seconds) {
        voice_test::writeClip(sounds_ / (name + ".caf"), seconds, 1000);
    }

    // The clips started so far, by name, in the order they started.
    std::vector<Started> started() {
        // Each loaded file has one output source, so mapping sources to file stems names every
        // start; a source missing from the map gives an empty name.
        std::map<platform::AudioOutput::SourceId, std::string> names;
        for (const auto& [path, source] :
             SMOpenALManager::sharedAudioManager()->soundReferences()) {
            names[source] = std::filesystem::path(path).stem().string();
        }
        std::vector<Started> result;
        for (const auto& start : test_.audioOutput().starts()) {
            // Start times are measured from begin_, which was read before any clip was queued.
            result.push_back({names[start.source], start.time.timeIntervalSinceDate(begin_)});
        }
        return result;
    }

    std::vector<std::string> startedNames() {
        std::vector<std::string> result;
        for (const auto& start : started()) result.push_back(start.name);
        return result;
    }

    // Declared first because every later member uses its clock, data directory or environment, and
    // members initialise in declaration order.
    platform::TestEnvironment test_;
    platform::Date begin_ = test_.clock().now();
    std::filesystem::path sounds_ = test_.dataDirectory() / "Sounds.bundle";
    bool hasProfile_ = makeCurrentProfile();
    std::shared_ptr<SMSoundPlayer> player_ = SMSoundPlayer::getSharedSoundPlayer();
    int finished_ = 0;
    // Counts every finished-queue notification posted while the fixture lives, so tests can tell
    // that a whole queue ended.
    platform::ObserverToken finishedObserver_ = platform::env().notifications->addObserver(
        kAudioFilesFinishedAfterPlay, [this](const auto&) { ++finished_; });
};

TEST_F(SoundPlayerTest, PlaysTheQueueOneClipAfterAnotherInOrder) {
    clip("distance", 0.2);
    clip("5", 0.1);
    clip("kilometers", 0.3);
    clip("space", 0.05);
    // Saying 5 kilometres with the last argument 1 queues distance, 5, kilometers and space, as
    // the expected list below shows.
    player_->sayStat(voice::kDistance, 5.0, voice::kKilometers, 1);
    // The first clip starts inside playFile itself, before any loop time passes.
    player_->playFile();
    EXPECT_EQ(startedNames(), std::vector<std::string>{"distance"});
    EXPECT_TRUE(player_->playing());

    // At 0.195 s the 0.2 s first clip is still playing, so only one start exists. The next 0.011 s
    // passes its end, and the second clip starts.
    test_.loop().fastForwardBy(0.195);
    EXPECT_EQ(started().size(), 1u) << "the next clip waits for the first to end";
    test_.loop().fastForwardBy(0.011);
    ASSERT_EQ(started().size(), 2u);
    EXPECT_EQ(finished_, 0);

    test_.loop().fastForwardBy(1.0);
    const auto clips = started();
    ASSERT_EQ(startedNames(), (std::vector<std::string>{"distance", "5", "kilometers", "space"}));
    // Each clip starts when the one before has ended, within one look at the playing source.
    const double lengths[] = {0.2, 0.1, 0.3};
    // One microsecond of slack absorbs rounding in the date arithmetic.
    constexpr double kClockResolution = 1e-6;
    for (std::size_t i = 1; i < clips.size(); ++i) {
        // Example: distance starts at 0 and lasts 0.2, so its end is 0.2, and "5" must start
        // between 0.2 and 0.2 plus the status poll interval.
        const double end = clips[i - 1].at + lengths[i - 1];
        EXPECT_GE(clips[i].at, end - kClockResolution) << clips[i].name;
        EXPECT_LE(clips[i].at, end + SMOpenALManager::kStatusPollInterval + kClockResolution)
            << clips[i].name;
    }
    EXPECT_FALSE(player_->playing());
    // After the last clip the queue is empty, exactly one finished notification has been posted,
    // and kFirstTimePlayed is stored as false.
    EXPECT_TRUE(player_->soundFilesArray().empty());
    EXPECT_EQ(finished_, 1);
    EXPECT_TRUE(platform::env().defaults->hasKey(kFirstTimePlayed));
    EXPECT_FALSE(platform::env().defaults->boolForKey(kFirstTimePlayed));
}

TEST_F(SoundPlayerTest, SkipsClipsThatCannotBeLoadedAndGoesOn) {
    clip("distance", 0.1);
    clip("5", 0.1);
    // A zero-length clip, a missing name and a text file named .caf are the unloadable entries;
    // the three failure messages checked below come from loading them.
    clip("silence", 0.0);
    std::ofstream(sounds_ / "garbled.caf") << "not a sound file";
    for (const char* name : {"distance", "missing", "garbled", "silence", "5"})
        player_->addSoundFile(name);

    // Stdout is captured because load failures are reported by printing, and the test checks those
    // messages.
    testing::internal::CaptureStdout();
    player_->playFile();
    test_.loop().fastForwardBy(1.0);
    const std::string printed = testing::internal::GetCapturedStdout();

    EXPECT_EQ(startedNames(), (std::vector<std::string>{"distance", "5"}));
    EXPECT_NE(printed.find("MyGetOpenALAudioData: AudioFileOpenURL FAILED"), std::string::npos)
        << printed;
    EXPECT_NE(printed.find("AudioFileGetProperty(kAudioFileProperty_DataFormat) FAILED"),
              std::string::npos);
    EXPECT_NE(printed.find("AudioFileGetProperty(kAudioFilePropertyAudioDataByteCount) FAILED"),
              std::string::npos);
    EXPECT_FALSE(player_->playing());
    // A single notification is posted even though three entries were skipped along the way.
    EXPECT_EQ(finished_, 1);
}

TEST_F(SoundPlayerTest, AQueueOfUnplayableClipsFinishesAtOnce) {
    player_->addSoundFile("missing");
    testing::internal::CaptureStdout();
    player_->playFile();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(started().empty());
    EXPECT_FALSE(player_->playing());
    // With nothing startable, the queue still finishes at once and posts its notification.
    EXPECT_EQ(finished_, 1);

    // With the output closed, even a loadable clip does not start, yet the queue still finishes
    // and raises the count to 2.
    test_.audioOutput().close();
    clip("distance", 0.1);
    player_->addSoundFile("distance");
    testing::internal::CaptureStdout();
    player_->playFile();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(started().empty()) << "without a sound device nothing plays";
    EXPECT_FALSE(player_->playing());
    EXPECT_EQ(finished_, 2);
}

TEST_F(SoundPlayerTest, PlayFileWhilePlayingQueuesBehindTheCurrentPhrase) {
    clip("activity_started", 0.2);
    clip("space", 0.1);
    player_->sayAction(3);
    player_->playFile();
    test_.loop().fastForwardBy(0.1);
    // This clip is queued while the first phrase is playing; the second playFile must neither
    // restart nor interrupt that phrase.
    player_->addSoundFile("space");
    player_->playFile();
    EXPECT_EQ(startedNames(), std::vector<std::string>{"activity_started"});
    test_.loop().fastForwardBy(0.5);
    EXPECT_EQ(startedNames(), (std::vector<std::string>{"activity_started", "space"}));
    // A single notification covers both clips, which shows the appended clip joined the running
    // queue instead of starting a new one.
    EXPECT_EQ(finished_, 1);
}

TEST_F(SoundPlayerTest, QueuesStoredIntervalsByTheirPaceTypeAndAmount) {
    SMPaceInterval interval;
    interval.setType(1);
    interval.setPace(3);
    interval.setAmount(2.0);
    // Type 1, pace 3 and amount 2 at position 2 give final_interval, fast, distance, 2, miles and
    // two spaces. The default interval at position 0 gives first_interval, stop, distance, 0,
    // kilometer and two spaces.
    player_->sayPaceInterval(interval, 2);
    SMPaceInterval unset;
    player_->sayPaceInterval(unset, 0);
    std::vector<std::string> names;
    for (const auto& path : player_->soundFilesArray()) {
        names.push_back(std::filesystem::path(path).stem().string());
        // Queued entries are full paths inside the sounds directory set in the constructor.
        EXPECT_EQ(std::filesystem::path(path).parent_path(), sounds_);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"final_interval", "fast", "distance", "2", "miles",
                                               "space", "space", "first_interval", "stop",
                                               "distance", "0", "kilometer", "space", "space"}));
}

TEST_F(SoundPlayerTest, HoldStopsTheQueueAfterTheCurrentClipUntilReleased) {
    clip("warmup", 0.1);
    clip("cooldown", 0.1);
    player_->sayAction(8);
    player_->sayAction(9);
    player_->playFile();
    auto& defaults = *platform::env().defaults;
    // Setting the pause flag and then calling stopPlay holds the queue. The current clip finishes,
    // the rest stays queued, and no finished notification is posted.
    defaults.setBool(kPauseAudioFileAfterSelectTestAudio, true);
    player_->stopPlay();

    test_.loop().fastForwardBy(1.0);
    EXPECT_EQ(startedNames(), std::vector<std::string>{"warmup"});
    EXPECT_EQ(player_->soundFilesArray().size(), 1u) << "held";
    EXPECT_EQ(finished_, 0);

    defaults.removeObject(kPauseAudioFileAfterSelectTestAudio);
    // With the flag removed, againPlayFile starts the held clip at once, without any loop time.
    player_->againPlayFile();
    EXPECT_EQ(startedNames(), (std::vector<std::string>{"warmup", "cooldown"}));
    test_.loop().fastForwardBy(1.0);
    EXPECT_EQ(finished_, 1);
}

TEST_F(SoundPlayerTest, NothingStartsWhileTheSettingsTestIsPaused) {
    clip("warmup", 0.1);
    // With the flag set before playFile, not even the first clip starts, and it stays in the
    // queue.
    platform::env().defaults->setBool(kPauseAudioFileAfterSelectTestAudio, true);
    player_->sayAction(8);
    player_->playFile();
    test_.loop().fastForwardBy(1.0);
    EXPECT_TRUE(started().empty());
    EXPECT_EQ(player_->soundFilesArray().size(), 1u);
    EXPECT_EQ(finished_, 0);
}

TEST_F(SoundPlayerTest, VolumeIsReadAtEveryClipStart) {
    // Each step stores a volume and plays one clip, and the gain of the newest start must match.
    // Unreadable text keeps the volume of the step before, which is 0.25 here.
    struct Step {
        const char* clip;
        const char* stored;
        float expected;
    } const steps[] = {
        {"warmup", "0.250000", 0.25f},
        {"cooldown", "loud", 0.25f},  // unreadable: the previous volume stays
        {"completed", "0.500000", 0.5f},
    };
    for (const auto& step : steps) clip(step.clip, 0.1);
    for (const auto& step : steps) {
        ASSERT_TRUE(voice::setCurrentProfilePreference(voice::kAudioFeedbackVolume, step.stored));
        player_->addSoundFile(step.clip);
        player_->playFile();
        ASSERT_EQ(started().back().name, step.clip);
        EXPECT_FLOAT_EQ(test_.audioOutput().gain(test_.audioOutput().starts().back().source),
                        step.expected)
            << step.clip;
        // Advancing 0.2 s lets the 0.1 s clip end before the next step queues another.
        test_.loop().fastForwardBy(0.2);
    }
}

TEST_F(SoundPlayerTest, EachClipIsLoadedOnceAndReused) {
    clip("5", 0.05);
    // The same name is queued three times and so plays three times.
    for (int i = 0; i < 3; ++i) player_->addSoundFile("5");
    player_->playFile();
    test_.loop().fastForwardBy(1.0);
    const auto& starts = test_.audioOutput().starts();
    ASSERT_EQ(starts.size(), 3u);
    // The first and third starts share a source, and only one reference exists, which shows the
    // file was loaded once.
    EXPECT_EQ(starts[0].source, starts[2].source);
    EXPECT_EQ(SMOpenALManager::sharedAudioManager()->soundReferences().size(), 1u);
}

TEST_F(SoundPlayerTest, MusicIsPausedWhileSpeakingOnlyWhenDippingIsOn) {
    using State = platform::MusicPlayer::PlaybackState;
    struct Case {
        const char* what;
        const char* dip;
        State music;
        bool countdown;
        State whileSpeaking;
        State afterwards;
        bool launchedKeyAfterwards;
    } const cases[] = {
        {"dip pauses and resumes", "1", State::Playing, false, State::Paused, State::Playing,
         false},
        {"a countdown keeps it paused", "1", State::Playing, true, State::Paused, State::Paused,
         true},
        {"dip off leaves it playing", "0", State::Playing, false, State::Playing, State::Playing,
         false},
        {"music the user paused stays paused", "1", State::Paused, false, State::Paused,
         State::Paused, false},
        {"stopped music stays stopped", "1", State::Stopped, false, State::Stopped, State::Stopped,
         false},
    };
    clip("completed", 0.1);
    auto& defaults = *platform::env().defaults;
    // Each case gets a fresh music player, and kIpodLaunched is cleared, so no state from an
    // earlier case leaks into the expectations.
    for (const auto& c : cases) {
        auto music = std::make_shared<platform::EmptyLibraryMusicPlayer>();
        platform::env().musicPlayer = music;
        defaults.removeObject(kIpodLaunched);
        ASSERT_TRUE(voice::setCurrentProfilePreference(voice::kAudioDipMusic, c.dip));
        if (c.music == State::Playing) music->play();
        if (c.music == State::Paused) music->pause();
        // With kCountDownInProgress set, the music stays paused after speaking and kIpodLaunched
        // ends up true, as the second case expects.
        defaults.setBool(kCountDownInProgress, c.countdown);

        player_->sayAction(5);
        player_->playFile();
        // The music state is read right after playFile, before the loop runs, so any pause for
        // dipping must already have happened.
        EXPECT_EQ(music->playbackState(), c.whileSpeaking) << c.what;
        test_.loop().fastForwardBy(1.0);
        EXPECT_EQ(music->playbackState(), c.afterwards) << c.what;
        EXPECT_EQ(defaults.boolForKey(kIpodLaunched), c.launchedKeyAfterwards) << c.what;
    }
}

}  // namespace
