/*
 * Drives the music dashboard view controller against the real music server of the MusicTest
 * fixture. Each test builds an activity recorder from the profile's first activity type and wraps
 * it in the dashboard. It then presses buttons and selects rows on the front player panel and the
 * back playlist panel, and reads back the texts the panel draws. Server effects are read with
 * server_.status(). Timed work is advanced on the fixture's manual loop, and waitFor is used where
 * another client or a restarted server acts in real time.
 */
#include "dashboard/music_dashboard_vc.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "data/activity_dao.h"
#include "music_test_fixture.h"
#include "platform/text_template.h"
#include "platform/ui/application.h"
#include "recording/activity_recorder.h"

namespace {

using platform::ui::Application;
using platform::ui::DrawCommand;
using quenta_test::MusicTest;

class MusicDashboardTest : public MusicTest {
  protected:
    MusicDashboardTest() {
        // Takes the first activity type of the fixture's profile, so that list must not be empty
        // here; this runs before any test checks hasProfile_.
        const auto type = SMActivityDAO().getActivityTypesListWithProfile(profile_).front();
        recorder_ =
            SMActivityRecorder::initWithActivityConfig(SMActivityConfiguration(type, nullptr));
        view_ = SMMusicDashboardVC::initWithActivityRecorder(recorder_);
    }
    // The view is released before the recorder's timers are killed, so the dashboard goes away
    // while its recorder is still whole.
    ~MusicDashboardTest() override {
        view_.reset();
        recorder_->killTimers();
    }

    SMMusicMainPanelView& panel() { return *view_->playerPanelCompositeView(); }
    SMMusicListPanelView& list() { return *view_->playlistsPanelCompositeView(); }

    // Keeps only the text draw commands, in drawing order, and drops shapes and images.
    std::vector<std::string> panelTexts() {
        std::vector<std::string> texts;
        for (const auto& command : panel().displayList().commands())
            if (command.kind == DrawCommand::Kind::text) texts.push_back(command.text);
        return texts;
    }
    // Whether the panel draws `text`, on one line or broken over several.
    bool panelShows(const std::string& text) {
        // Padding with spaces makes the search match whole words across line breaks: lines "Long"
        // and "Climb" give " Long Climb ", which matches "Long Climb" but not "Lon".
        std::string drawn = " ";
        for (const auto& line : panelTexts()) drawn += line + " ";
        return drawn.find(" " + text + " ") != std::string::npos;
    }
    static std::string text(const char* key) { return platform::localizedString(key); }

    std::shared_ptr<SMActivityRecorder> recorder_;
    std::shared_ptr<SMMusicDashboardVC> view_;
};

// With no playlist chosen, play is shown but disabled along with the transport and volume, the
// power song stays available, and the back panel is hidden.
TEST_F(MusicDashboardTest, WithNothingPlayingThePanelSaysHowToChooseMusic) {
    ASSERT_TRUE(hasProfile_);
    EXPECT_TRUE(panelShows(text(SMMusicMainPanelView::kNoPlaylistKey)));
    EXPECT_TRUE(panelShows(text(SMMusicMainPanelView::kFlipPanelKey)));
    EXPECT_FALSE(panel().playButton()->hidden());
    EXPECT_TRUE(panel().pauseButton()->hidden());
    for (const auto& button :
         {panel().playButton(), panel().rewindButton(), panel().fastForwardButton()})
        EXPECT_FALSE(button->enabled()) << button->title();
    EXPECT_FALSE(panel().volumeSlider()->enabled());
    EXPECT_TRUE(panel().powerSongButton()->enabled());
    EXPECT_FALSE(view_->showsPlaylists());
    EXPECT_TRUE(list().hidden());
}

TEST_F(MusicDashboardTest, ChoosingPlaylistsOnTheBackPanelMarksTheOnePlaying) {
    ASSERT_TRUE(hasProfile_);
    panel().infoButton()->press();
    ASSERT_TRUE(view_->showsPlaylists());
    EXPECT_TRUE(panel().hidden());
    EXPECT_FALSE(list().hidden());
    // Row 0 is a blank cell with index 0 and no title. The cases below use rows 1 to 4: row 1
    // empties the queue, row 2 plays all music, and rows 3 and 4 are library playlists, row 3
    // being Easy Run.
    ASSERT_EQ(list().numberOfRows(), 5);
    EXPECT_EQ(list().cellForRow(0), (SMMusicListTableViewCell{0, "", false}));

    struct Case {
        const char* what;
        int row;
        std::vector<bool> playing;  // rows 1 to 4
        bool queueEmpty;
    } const cases[] = {
        {"a library playlist", 4, {false, false, false, true}, false},
        {"the empty first row does nothing", 0, {false, false, false, true}, false},
        {"all music", 2, {false, true, false, false}, false},
        {"no music empties the queue and marks nothing", 1, {false, false, false, false}, true},
    };
    // The cases run in order on the same list, so each one starts from the previous choice. That
    // is why selecting the blank row 0 leaves row 4 still marked.
    for (const auto& c : cases) {
        list().didSelectRow(c.row);
        for (int row = 1; row <= 4; ++row)
            EXPECT_EQ(list().cellForRow(row).playing, c.playing[row - 1])
                << c.what << " row " << row;
        EXPECT_EQ(server_.status().queue.empty(), c.queueEmpty) << c.what;
    }
    EXPECT_EQ(list().cellForRow(3), (SMMusicListTableViewCell{3, "Easy Run", false}));
    // Music that plays behind the list brings none of the player's controls over it.
    list().didSelectRow(3);
    // One manual second lets the panel's timed updates run before its controls are checked.
    test_.loop().fastForwardBy(1);
    for (const auto& view : panel().controls()) EXPECT_TRUE(view->hidden());

    list().infoButton()->press();
    EXPECT_FALSE(view_->showsPlaylists());
    EXPECT_FALSE(panel().hidden());
    EXPECT_TRUE(list().hidden());
}

// Easy Run starts at Long Climb, whose track tag "2/3" is drawn as "2 of 3". Skipping then reaches
// Ridge Line, tagged "3/3".
TEST_F(MusicDashboardTest, ThePanelFollowsTheSongTheServerPlays) {
    ASSERT_TRUE(hasProfile_);
    SMMusicPlayer::player().playPlaylistWithId(playlistId("Easy Run"));
    test_.loop().fastForwardBy(1);
    for (const char* shown : {"Long Climb", "The Pacers", "Trail", "2 of 3"})
        EXPECT_TRUE(panelShows(shown)) << shown;
    EXPECT_TRUE(panel().playButton()->hidden());
    EXPECT_FALSE(panel().pauseButton()->hidden());
    EXPECT_TRUE(panel().pauseButton()->enabled());
    EXPECT_TRUE(panel().volumeSlider()->enabled());

    // Another client skips; the panel hears of it through the player's notifications.
    platform::MpdMusicPlayer otherClient({.address = [this] { return server_.mpdAddress(); }});
    otherClient.skipToNextItem();
    // The skip happens on the real server in real time, so the test waits for it instead of
    // stepping the manual loop.
    ASSERT_TRUE(waitFor([&] { return panelShows("Ridge Line") && panelShows("3 of 3"); }));

    panel().pauseButton()->press();
    EXPECT_EQ(server_.status().state, "pause");
    EXPECT_FALSE(panel().playButton()->hidden());
    // Rewinding from Ridge Line goes back to Long Climb, the previous item in Easy Run.
    panel().rewindButton()->press();
    EXPECT_TRUE(panelShows("Long Climb"));
    std::string error;
    // The x of a point a quarter along the slider track. The track starts at kTrackStart and ends
    // kTrackEndMargin short of x = 320, so the point is kTrackStart plus a quarter of the length
    // in between, and it should set the server volume to 25.
    const double quarter =
        SMMusicVolumeSliderView::kTrackStart +
        (320 - SMMusicVolumeSliderView::kTrackStart - SMMusicVolumeSliderView::kTrackEndMargin) *
            0.25;
    ASSERT_TRUE(panel().volumeSlider()->handleEvent("tap", {{"x", quarter}, {"y", 20}}, error))
        << error;
    EXPECT_EQ(server_.status().volume, 25);
}

// Without a stored power song the button only raises an alert, and dismissing it leaves the server
// stopped. Once Sprint's id is stored, the press queues Sprint alone without any alert.
TEST_F(MusicDashboardTest, ThePowerSongButtonAsksForASongFirst) {
    ASSERT_TRUE(hasProfile_);
    panel().powerSongButton()->press();
    auto alert = Application::shared().frontAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), text(SMMusicMainPanelView::kNoPowerSongTitleKey));
    EXPECT_EQ(alert->message(), text(SMMusicMainPanelView::kNoPowerSongMessageKey));
    alert->clickButtonAtIndex(0);
    EXPECT_EQ(Application::shared().frontAlert(), nullptr);
    EXPECT_EQ(server_.status().state, "stop");

    setPreference(SMDefaults::kPowersong, std::to_string(songId("Sprint")));
    panel().powerSongButton()->press();
    EXPECT_EQ(Application::shared().frontAlert(), nullptr);
    // The queue rather than the state: on a busy machine the short song may be over already.
    EXPECT_EQ(server_.status().queue, std::vector<std::string>{fileOf("Sprint")});
    EXPECT_TRUE(panelShows("Sprint"));
}

// With the server gone, the panel draws the no-server title and a message with the server address
// filled into its template, and it disables play and the power song. After a restart it returns to
// the no-playlist text.
TEST_F(MusicDashboardTest, ThePanelSaysPlainlyWhenTheServerIsAwayAndRecoversWhenItIsBack) {
    ASSERT_TRUE(hasProfile_);
    SMMusicPlayer::player().playPlaylistWithId(playlistId("Hills"));
    server_.stop();
    test_.loop().fastForwardBy(1);
    EXPECT_TRUE(panelShows(text(SMMusicMainPanelView::kNoServerTitleKey)));
    const std::string where =
        platform::fillTemplate(text(SMMusicMainPanelView::kNoServerMessageKey), server_.address());
    EXPECT_TRUE(panelShows(where)) << where;
    EXPECT_FALSE(panel().powerSongButton()->enabled());
    EXPECT_FALSE(panel().playButton()->enabled());

    server_.start();
    ASSERT_TRUE(waitFor([&] { return panelShows(text(SMMusicMainPanelView::kNoPlaylistKey)); }));
    EXPECT_TRUE(panel().powerSongButton()->enabled());
}

TEST_F(MusicDashboardTest, LeavingTheViewStopsItsTimerAndTheServerWatch) {
    ASSERT_TRUE(hasProfile_);
    // Two manual seconds let the view's periodic tasks get scheduled before they are counted.
    test_.loop().fastForwardBy(2);
    const auto withView = test_.loop().pendingTaskCount();
    view_.reset();
    // Runs whatever the release left due, so that only the tasks still waiting are counted.
    test_.loop().runUntilIdle();
    // The panel's redraw timer and the player's look at the server.
    EXPECT_EQ(test_.loop().pendingTaskCount(), withView - 2);
}

}  // namespace
