/*
 * Checks the music settings screen against a real music server started by the fixture. The
 * playlist and power song items list what the server's library holds; picking a row writes a
 * profile preference that a newly built screen shows again. The server address item refuses an
 * address it cannot take and keeps the old one, while it accepts one where nothing listens and
 * moves the player there. Each test needs the fixture's profile, so each first asserts
 * `hasProfile_`.
 */
#include <gtest/gtest.h>

#include "music_test_fixture.h"
#include "platform/ui/application.h"
#include "settings/music_vc.h"

namespace {

using platform::ui::Application;
using quenta_test::MusicTest;

class MusicSettingsTest : public MusicTest {
  protected:
    // Searches every section of the screen for the widget with this tag. When none has it, it
    // records a non-fatal failure and returns null, so a caller that goes on must check the
    // result.
    static std::shared_ptr<SMWidget> item(SMMusicVC& screen, int tag) {
        for (const auto& section : screen.widgetSectionsArray())
            for (const auto& widget : section->widgetArray())
                if (widget->tag() == tag) return widget;
        ADD_FAILURE() << "no item " << tag;
        return nullptr;
    }
    static constexpr int kPlaylistTag = 3;
    static constexpr int kPowerSongTag = 4;
};

TEST_F(MusicSettingsTest, PlaylistAndPowerSongAreChosenFromTheServersLibrary) {
    ASSERT_TRUE(hasProfile_);
    // `options` empty skips the list check, `row` is the row picked and `stored` is the preference
    // text it must leave. The cases run in order against one profile. After the second case stores
    // "Sprint", the power song no longer shows row 0, so the third case has no options and cannot
    // check the first-row default. It puts the power song back to "None", stored as "". The fourth
    // case picks "All music", stored as "1".
    struct Case {
        int tag;
        std::vector<std::string> options;
        int row;
        std::string stored;
    } const cases[] = {
        {kPlaylistTag,
         {"No music", "All music", "Easy Run", "Hills"},
         3,
         std::to_string(playlistId("Hills"))},
        {kPowerSongTag,
         {"None", "Sprint – Strider", "Tempo – Strider", "First Light – The Pacers",
          "Long Climb – The Pacers", "Ridge Line – The Pacers"},
         1,
         std::to_string(songId("Sprint"))},
        {kPowerSongTag, {}, 0, ""},
        {kPlaylistTag, {}, 1, "1"},
    };
    for (const auto& c : cases) {
        SMMusicVC screen;
        auto widget = item(screen, c.tag);
        ASSERT_TRUE(widget);
        if (!c.options.empty()) {
            EXPECT_EQ(widget->optionList(), c.options);
            EXPECT_EQ(widget->numericValue(), 0) << "the defaults show the first row";
        }
        widget->setNumericValue(c.row);
        screen.widgetValueChanged(*widget);
        // The item's tag decides which profile preference the choice must reach.
        const char* name = c.tag == kPlaylistTag ? SMDefaults::kPlaylist : SMDefaults::kPowersong;
        EXPECT_EQ(voice::currentProfilePreference(name), c.stored) << name;

        // Shown again as chosen.
        SMMusicVC again;
        // A fresh screen reads the preference back, so the row must survive without the first
        // screen.
        EXPECT_EQ(item(again, c.tag)->numericValue(), c.row) << name;
    }
}

TEST_F(MusicSettingsTest, TheServerAddressIsCheckedAndMovesThePlayer) {
    ASSERT_TRUE(hasProfile_);
    auto& defaults = *platform::env().defaults;
    SMMusicVC screen;
    auto& server = *screen.serverItem();
    EXPECT_EQ(server.value(), server_.address());

    // After the alert for this refused address is dismissed, the field, the stored setting and the
    // player all stay on the test server.
    server.setValue("music.local:http");
    screen.widgetValueChanged(server);
    auto alert = Application::shared().frontAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), platform::localizedString(SMMusicVC::kServerInvalidTitleKey));
    alert->clickButtonAtIndex(0);
    EXPECT_EQ(server.value(), server_.address());
    EXPECT_EQ(defaults.stringForKey(platform::kMusicServerAddressKey), server_.address());
    EXPECT_TRUE(music().isLibraryAvailable());

    // An address where nothing listens: the player goes there at its next call.
    server.setValue("127.0.0.1:9");
    screen.widgetValueChanged(server);
    EXPECT_EQ(Application::shared().frontAlert(), nullptr);
    EXPECT_EQ(defaults.stringForKey(platform::kMusicServerAddressKey), "127.0.0.1:9");
    EXPECT_FALSE(music().isLibraryAvailable());
    EXPECT_EQ(music().libraryLocation(), "127.0.0.1:9");

    // Going back to the test server's address makes the library available again, so the player
    // follows every accepted change.
    server.setValue(server_.address());
    screen.widgetValueChanged(server);
    EXPECT_TRUE(music().isLibraryAvailable());
}

}  // namespace
