#include <gtest/gtest.h>

#include "music_test_fixture.h"
#include "voice/sound_player.h"

namespace {

using quenta_test::MusicTest;

// A spoken phrase pauses the music of the real server and starts it again once the phrase is
// over, when the profile asks for it; music the user paused stays paused.
class MusicDipTest : public MusicTest {
  protected:
    MusicDipTest() { test_.audioOutput().open(); }
};

TEST_F(MusicDipTest, MusicDipsAroundASpokenPhrase) {
    ASSERT_TRUE(hasProfile_);
    struct Case {
        const char* what;
        const char* dip;
        const char* before;  // "play", "pause" or "stop"
        const char* whileSpeaking;
        const char* afterwards;
    } const cases[] = {
        {"dipping on", "1", "play", "pause", "play"},
        {"dipping off", "0", "play", "play", "play"},
        {"paused by the user", "1", "pause", "pause", "pause"},
        {"no music", "1", "stop", "stop", "stop"},
    };
    auto player = SMSoundPlayer::getSharedSoundPlayer();
    for (const auto& c : cases) {
        setPreference(voice::kAudioDipMusic, c.dip);
        SMMusicPlayer::player().playPlaylistWithId(playlistId("Easy Run"));
        if (std::string(c.before) == "pause") SMMusicPlayer::player().pause();
        if (std::string(c.before) == "stop") SMMusicPlayer::player().stop();
        ASSERT_EQ(server_.status().state, c.before) << c.what;

        player->sayAction(5);
        player->playFile();
        EXPECT_EQ(server_.status().state, c.whileSpeaking) << c.what;
        test_.loop().fastForwardBy(5);
        ASSERT_FALSE(player->playing()) << c.what;
        EXPECT_EQ(server_.status().state, c.afterwards) << c.what;
    }
}

}  // namespace
