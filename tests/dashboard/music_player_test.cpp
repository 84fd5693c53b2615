/*
 * Tests the SMMusicPlayer singleton and the MPD-backed platform player against the fixture's real
 * server. The flows covered are choosing and storing entries, shuffle, the power-song detour and
 * the way back to the playlist, music at activity start, now-playing tags, notifications and
 * reconnection. Server effects are read back through server_.status(). Waits the player schedules
 * run on the fixture's manual loop, while song ends and other clients' changes happen in real time
 * and are awaited with waitFor or runUntil. A last fixture-free test checks how server addresses
 * typed by a user are parsed.
 */
#include "dashboard/music_player.h"

#include <gtest/gtest.h>

#include <chrono>

#include "music_test_fixture.h"
#include "platform/environment.h"

namespace {

using quenta_test::MusicTest;
using quenta_test::testSong;
using State = platform::MusicPlayer::PlaybackState;

// Maps titles to library files, keeping their order; testSong throws for a title not in the
// library.
std::vector<std::string> filesOf(const std::vector<std::string>& titles) {
    std::vector<std::string> files;
    for (const auto& title : titles) files.push_back(testSong(title).file);
    return files;
}

class MusicPlayerTest : public MusicTest {};

// Entry 0 and entry 1 are fixed, localized entries. The library playlists follow under the ids
// playlistId reports.
TEST_F(MusicPlayerTest, ListsTheTwoFixedEntriesThenTheLibraryPlaylistsUnderLastingIds) {
    ASSERT_TRUE(hasProfile_);
    const auto& lists = SMMusicPlayer::player().playlists();
    const std::vector<SMMusicPlaylistEntry> expected = {
        {0, platform::localizedString(SMMusicPlayer::kNotSetKey)},
        {1, platform::localizedString(SMMusicPlayer::kAllMusicKey)},
        {playlistId("Easy Run"), "Easy Run"},
        {playlistId("Hills"), "Hills"},
    };
    EXPECT_EQ(lists, expected);
    // The equality above would also pass if the two fixed names were empty or alike, so these two
    // checks rule that out.
    EXPECT_FALSE(expected[0].name.empty());
    EXPECT_NE(expected[0].name, expected[1].name);

    // Another run of the program against a restarted server knows the playlists by the same ids.
    server_.stop();
    server_.start();
    // A fresh MpdMusicPlayer reports only library playlists, so its two entries line up with
    // expected[2] and expected[3].
    platform::MpdMusicPlayer again({.address = [this] { return server_.mpdAddress(); }});
    const auto relisted = again.playlists();
    ASSERT_EQ(relisted.size(), 2u);
    EXPECT_EQ(relisted[0].persistentId, expected[2].id);
    EXPECT_EQ(relisted[1].persistentId, expected[3].id);
}

// The cases run in order on one player, so each one starts from the state the previous one left.
// The missing id 12345 leaves all music playing and the stored "1" untouched, but it resets
// currentlyPlayingListId to 0.
TEST_F(MusicPlayerTest, ChoosingAnEntryQueuesItPlaysItAndStoresIt) {
    ASSERT_TRUE(hasProfile_);
    struct Case {
        const char* what;
        std::uint64_t id;
        std::vector<std::string> queue;  // titles; empty for no queue
        const char* state;
        std::uint64_t currentlyPlaying;
        std::string stored;
    } const cases[] = {
        {"a library playlist",
         playlistId("Easy Run"),
         {"Long Climb", "Ridge Line"},
         "play",
         playlistId("Easy Run"),
         std::to_string(playlistId("Easy Run"))},
        {"no playlist empties the queue", 0, {}, "stop", 0, "0"},
        {"all music plays the library",
         1,
         {"First Light", "Long Climb", "Ridge Line", "Sprint", "Tempo"},
         "play",
         1,
         "1"},
        {"a playlist gone from the library changes nothing", 12345, {}, "play", 0, "1"},
    };
    auto& player = SMMusicPlayer::player();
    for (const auto& c : cases) {
        player.playPlaylistWithId(c.id);
        const auto status = server_.status();
        // Queues are compared as sorted lists, so the checks do not depend on queue order. An
        // empty expected queue is checked only for id 0, because the missing playlist leaves the
        // previous queue in place.
        if (!c.queue.empty()) {
            auto queue = status.queue;
            std::sort(queue.begin(), queue.end());
            auto expected = filesOf(c.queue);
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(queue, expected) << c.what;
        } else if (c.id == 0) {
            EXPECT_TRUE(status.queue.empty()) << c.what;
        }
        EXPECT_EQ(status.state, c.state) << c.what;
        EXPECT_EQ(player.currentlyPlayingListId(), c.currentlyPlaying) << c.what;
        EXPECT_EQ(voice::currentProfilePreference(SMDefaults::kPlaylist), c.stored) << c.what;
    }
}

// Shuffle is taken from the preference on every use. A skip restores random play that another
// client switched off.
TEST_F(MusicPlayerTest, ShuffleFollowsThePreferenceWheneverThePlayerIsUsed) {
    ASSERT_TRUE(hasProfile_);
    setPreference(SMDefaults::kShuffle, "1");
    SMMusicPlayer::player().playPlaylistWithId(1);
    EXPECT_TRUE(server_.status().random);

    // Another client of the server turns random play off; the next use turns it on again.
    music().setShuffleMode(platform::MusicPlayer::ShuffleMode::Off);
    ASSERT_FALSE(server_.status().random);
    SMMusicPlayer::player().skipForward();
    EXPECT_TRUE(server_.status().random);

    setPreference(SMDefaults::kShuffle, "0");
    // Merely getting the player applies the changed preference.
    SMMusicPlayer::player();
    EXPECT_FALSE(server_.status().random);
}

// Needs no server. Base is chosen from the prefix: "0x2A" is read as hex and "052" as octal, both
// giving 42. The largest 64-bit value is accepted, while text that is not a number, or that
// overflows, reads as 0, like a missing value.
TEST_F(MusicPlayerTest, StoredIdentifiersAreReadWithAutomaticBase) {
    struct Case {
        std::optional<std::string> text;
        std::uint64_t id;
    } const cases[] = {
        {std::nullopt, 0},   {"", 0},
        {"42", 42},          {"0x2A", 42},
        {"052", 42},         {"18446744073709551615", UINT64_MAX},
        {"not a number", 0}, {"99999999999999999999", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SMMusicPlayer::identifierFromText(c.text), c.id) << c.text.value_or("(none)");
}

// The power song replaces the queue with Sprint alone. The player remembers Ridge Line, so that
// once Sprint is over, Easy Run is queued again and resumes at that song; after that nothing is
// remembered any more.
TEST_F(MusicPlayerTest, AfterThePowerSongThePlaylistResumesAtTheSongThatWasPlaying) {
    ASSERT_TRUE(hasProfile_);
    auto& player = SMMusicPlayer::player();
    player.playPlaylistWithId(playlistId("Easy Run"));
    player.skipForward();
    ASSERT_TRUE(serverPlays("Ridge Line"));
    setPreference(SMDefaults::kPowersong, std::to_string(songId("Sprint")));

    ASSERT_TRUE(player.playPowerSong());
    EXPECT_EQ(server_.status().queue, filesOf({"Sprint"}));
    ASSERT_TRUE(player.lastSongPlayed());
    EXPECT_EQ(player.lastSongPlayed()->title, "Ridge Line");

    // Its end is watched for from 3 s on (manual time); the 3 s song has not ended by then.
    test_.loop().fastForwardBy(SMMusicPlayer::kPowerSongSettleDelay);
    ASSERT_TRUE(waitFor([&] { return serverPlays("Ridge Line"); }));
    EXPECT_EQ(server_.status().queue, filesOf({"Long Climb", "Ridge Line"}));
    EXPECT_EQ(player.currentlyPlayingListId(), playlistId("Easy Run"));
    EXPECT_FALSE(player.lastSongPlayed());
}

// With no playlist chosen there is no song to remember, so the way back ends with an empty queue
// and a stopped server.
TEST_F(MusicPlayerTest, AfterThePowerSongWithNoPlaylistChosenTheQueueIsEmptied) {
    ASSERT_TRUE(hasProfile_);
    auto& player = SMMusicPlayer::player();
    player.playPlaylistWithId(0);
    setPreference(SMDefaults::kPowersong, std::to_string(songId("Sprint")));
    ASSERT_TRUE(player.playPowerSong());
    EXPECT_FALSE(player.lastSongPlayed());
    test_.loop().fastForwardBy(SMMusicPlayer::kPowerSongSettleDelay);
    ASSERT_TRUE(waitFor([&] { return server_.status().queue.empty(); }));
    EXPECT_EQ(server_.status().state, "stop");
}

TEST_F(MusicPlayerTest, APowerSongOverBeforeItsEndIsWatchedForStillLeadsBack) {
    ASSERT_TRUE(hasProfile_);
    auto& player = SMMusicPlayer::player();
    player.playPlaylistWithId(playlistId("Easy Run"));
    setPreference(SMDefaults::kPowersong, std::to_string(songId("Sprint")));
    ASSERT_TRUE(player.playPowerSong());
    // The 3 s song ends (real time) before the watch begins (manual time).
    ASSERT_TRUE(quenta_test::runUntil(
        test_.loop(), [&] { return server_.status().state == "stop"; }, 10, 0));
    test_.loop().fastForwardBy(SMMusicPlayer::kPowerSongSettleDelay);
    EXPECT_TRUE(serverPlays("Long Climb"));
    EXPECT_FALSE(player.lastSongPlayed());
}

// Choosing Hills during the power song drops the remembered song and leaves nothing scheduled.
// Once five manual seconds have passed, Hills is still the list that plays, starting at Tempo.
TEST_F(MusicPlayerTest, ChoosingMusicDuringThePowerSongCancelsTheWayBack) {
    ASSERT_TRUE(hasProfile_);
    auto& player = SMMusicPlayer::player();
    player.playPlaylistWithId(playlistId("Easy Run"));
    setPreference(SMDefaults::kPowersong, std::to_string(songId("Sprint")));
    ASSERT_TRUE(player.playPowerSong());
    test_.loop().fastForwardBy(SMMusicPlayer::kPowerSongSettleDelay);
    player.playPlaylistWithId(playlistId("Hills"));
    EXPECT_FALSE(player.lastSongPlayed());
    test_.loop().fastForwardBy(5);
    EXPECT_TRUE(serverPlays("Tempo"));
    EXPECT_EQ(player.currentlyPlayingListId(), playlistId("Hills"));
    EXPECT_EQ(test_.loop().pendingTaskCount(), 0u);
}

// An empty, zero or unknown power song id makes playPowerSong fail and leaves the Hills queue of
// two songs playing, with nothing scheduled. Either Hills song may be current by then.
TEST_F(MusicPlayerTest, APowerSongThatCannotBePlayedLeavesTheMusicAlone) {
    ASSERT_TRUE(hasProfile_);
    auto& player = SMMusicPlayer::player();
    player.playPlaylistWithId(playlistId("Hills"));
    test_.loop().runUntilIdle();
    for (const std::string stored : {"", "0", "12345"}) {
        setPreference(SMDefaults::kPowersong, stored);
        EXPECT_FALSE(player.playPowerSong()) << stored;
        EXPECT_TRUE(serverPlays("Tempo") || serverPlays("First Light")) << stored;
        EXPECT_EQ(server_.status().queue.size(), 2u) << stored;
        EXPECT_EQ(test_.loop().pendingTaskCount(), 0u) << stored;
    }
}

// Each case starts from an emptied queue, with Easy Run stored as the playlist. The first queued
// file shows the outcome: Easy Run's first song when it was started, Tempo when Hills kept
// playing, and nothing when start-up music is off.
TEST_F(MusicPlayerTest, MusicOnStartPlaysTheStoredPlaylistOnlyWhenChosenAndNothingPlays) {
    ASSERT_TRUE(hasProfile_);
    struct Case {
        const char* what;
        const char* onStart;
        bool alreadyPlaying;  // "Hills" plays before the start
        std::string expectedFirst;
    } const cases[] = {
        {"chosen, silent", "1", false, "Long Climb"},
        {"chosen, music already on", "1", true, "Tempo"},
        {"not chosen", "0", false, ""},
    };
    for (const auto& c : cases) {
        music().emptyQueue();
        if (c.alreadyPlaying) {
            ASSERT_TRUE(music().setQueueWithPlaylist(playlistId("Hills")));
            music().play();
        }
        setPreference(SMDefaults::kStartWithTimerStart, c.onStart);
        setPreference(SMDefaults::kPlaylist, std::to_string(playlistId("Easy Run")));
        SMMusicPlayer::player().playOnStart();
        const auto status = server_.status();
        EXPECT_EQ(status.queue.empty() ? "" : status.queue.front(),
                  c.expectedFirst.empty() ? "" : fileOf(c.expectedFirst))
            << c.what;
    }
}

// Tags come from the generated library. Sprint was written without a track tag, so its number is 0
// and its count falls back to its album's size of 1. Volume is a fraction on the player and a
// percentage on the server, so 0.4 becomes 40.
TEST_F(MusicPlayerTest, TellsTheNowPlayingSongTransportAndVolume) {
    ASSERT_TRUE(hasProfile_);
    auto& player = SMMusicPlayer::player();
    player.playPlaylistWithId(1);
    struct Case {
        const char* title;
        const char* artist;
        const char* album;
        int number;
        int count;
    } const cases[] = {
        {"Long Climb", "The Pacers", "Trail", 2, 3},
        {"Tempo", "Strider", "Tempo", 1, 1},  // no count in the tag: the library's album size
        {"Sprint", "Strider", "Sprint", 0, 1},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(music().setNowPlayingItem({.persistentId = songId(c.title)})) << c.title;
        const auto item = music().nowPlayingItem();
        ASSERT_TRUE(item) << c.title;
        EXPECT_EQ(item->title, c.title);
        EXPECT_EQ(item->artist, c.artist);
        EXPECT_EQ(item->albumTitle, c.album);
        EXPECT_EQ(item->albumTrackNumber, c.number) << c.title;
        EXPECT_EQ(item->albumTrackCount, c.count) << c.title;
    }
    player.pause();
    EXPECT_EQ(music().playbackState(), State::Paused);
    EXPECT_EQ(server_.status().state, "pause");
    player.play();
    EXPECT_EQ(music().playbackState(), State::Playing);
    player.setVolume(0.4);
    EXPECT_EQ(server_.status().volume, 40);
    ASSERT_TRUE(player.volume());
    EXPECT_DOUBLE_EQ(*player.volume(), 0.4);
    player.stop();
    EXPECT_EQ(server_.status().state, "stop");
}

TEST_F(MusicPlayerTest, ChangesMadeByTheServerAreToldWhileNotificationsAreOn) {
    ASSERT_TRUE(hasProfile_);
    SMMusicPlayer::player().playPlaylistWithId(playlistId("Easy Run"));
    std::map<std::string, int> heard;
    // An observer registered under an empty name is counted here for every notification, keyed by
    // the notification's name.
    auto token = platform::env().notifications->addObserver(
        "", [&heard](const platform::Notification& n) { ++heard[n.name]; });
    platform::MpdMusicPlayer otherClient({.address = [this] { return server_.mpdAddress(); }});

    // Off: nothing is looked at, nothing told.
    otherClient.skipToNextItem();
    test_.loop().fastForwardBy(5);
    EXPECT_EQ(heard[platform::kMusicPlayerNowPlayingItemDidChangeNotification], 0);

    // Once notifications are on, each change made by the other client is heard exactly once, with
    // the test waiting for it in real time.
    music().beginGeneratingPlaybackNotifications();
    otherClient.skipToPreviousItem();
    ASSERT_TRUE(waitFor(
        [&] { return heard[platform::kMusicPlayerNowPlayingItemDidChangeNotification] == 1; }));
    otherClient.pause();
    ASSERT_TRUE(waitFor(
        [&] { return heard[platform::kMusicPlayerPlaybackStateDidChangeNotification] == 1; }));
    otherClient.setVolume(0.7);
    ASSERT_TRUE(
        waitFor([&] { return heard[platform::kMusicPlayerVolumeDidChangeNotification] == 1; }));
    // Turning them off stops the watching, so a later change goes unheard and no task stays
    // pending on the loop.
    music().endGeneratingPlaybackNotifications();
    otherClient.play();
    test_.loop().fastForwardBy(5);
    EXPECT_EQ(heard[platform::kMusicPlayerPlaybackStateDidChangeNotification], 1);
    EXPECT_EQ(test_.loop().pendingTaskCount(), 0u);
}

// A stopped server leaves the library unavailable, with no song, no playlists and a stopped state.
// Choosing a playlist then does nothing, and the availability notification fires once when the
// server goes and once when it comes back.
TEST_F(MusicPlayerTest, ServerStoppedAndRestartedIsReachedAgain) {
    ASSERT_TRUE(hasProfile_);
    int availabilityChanges = 0;
    auto token = platform::env().notifications->addObserver(
        platform::kMusicLibraryAvailabilityDidChangeNotification,
        [&](const platform::Notification&) { ++availabilityChanges; });
    auto& player = SMMusicPlayer::player();
    player.playPlaylistWithId(playlistId("Hills"));
    test_.loop().runUntilIdle();
    availabilityChanges = 0;

    server_.stop();
    EXPECT_FALSE(music().isLibraryAvailable());
    EXPECT_EQ(music().playbackState(), State::Stopped);
    EXPECT_FALSE(music().nowPlayingItem());
    EXPECT_TRUE(music().playlists().empty());
    player.playPlaylistWithId(playlistId("Easy Run"));
    EXPECT_EQ(player.currentlyPlayingListId(), 0u);
    test_.loop().runUntilIdle();
    EXPECT_EQ(availabilityChanges, 1);

    // Back after a first retry delay of one second: not tried before it, reached at it.
    server_.start();
    test_.loop().fastForwardBy(0.9);
    EXPECT_FALSE(music().isLibraryAvailable());
    test_.loop().fastForwardBy(0.1);
    EXPECT_TRUE(music().isLibraryAvailable());
    test_.loop().runUntilIdle();
    EXPECT_EQ(availabilityChanges, 2);
    player.playPlaylistWithId(playlistId("Easy Run"));
    EXPECT_TRUE(serverPlays("Long Climb") || serverPlays("Ridge Line"));

    // A restart between two calls is bridged at once: the broken connection is replaced.
    server_.stop();
    server_.start();
    EXPECT_TRUE(music().isLibraryAvailable());
    EXPECT_EQ(music().playlists().size(), 2u);
}

// Created while the server is away, the player lists only its two fixed entries. Once the server
// is reached again, the two library playlists are added.
TEST_F(MusicPlayerTest, APlayerMadeWhileTheServerWasAwayListsItsPlaylistsOnceItIsBack) {
    ASSERT_TRUE(hasProfile_);
    server_.stop();
    auto& player = SMMusicPlayer::player();
    EXPECT_EQ(player.playlists().size(), 2u);
    server_.start();
    test_.loop().fastForwardBy(1);
    ASSERT_TRUE(music().isLibraryAvailable());
    test_.loop().runUntilIdle();
    EXPECT_EQ(player.playlists().size(), 4u);
}

// Needs no fixture. Blank text gives the default address. A host without a port gets port 0, and
// surrounding spaces are dropped. An IPv6 host needs brackets only when a port follows. A socket
// path is kept whole. Port 0, ports above 65535, a non-numeric port and an unclosed bracket are
// all rejected.
TEST(MpdAddressTest, ReadsTheAddressAsAUserTypesIt) {
    using platform::MpdAddress;
    struct Case {
        const char* text;
        std::optional<MpdAddress> address;
    } const cases[] = {
        {"", MpdAddress{}},
        {"  ", MpdAddress{}},
        {"music.local", MpdAddress{"music.local", 0}},
        {" music.local:6601 ", MpdAddress{"music.local", 6601}},
        {"[::1]:6602", MpdAddress{"::1", 6602}},
        {"::1", MpdAddress{"::1", 0}},
        {"/run/mpd/socket", MpdAddress{"/run/mpd/socket", 0}},
        {"music.local:0", std::nullopt},
        {"music.local:65536", std::nullopt},
        {"music.local:port", std::nullopt},
        {"[::1", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::parseMpdAddress(c.text), c.address) << c.text;
}

}  // namespace
