#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dashboard/music_player.h"
#include "data/profile_dao.h"
#include "data/sm_defaults.h"
#include "music_server.h"
#include "platform/mpd_music_player.h"
#include "platform/test_environment.h"
#include "voice/profile_preference.h"

namespace quenta_test {

// A test environment whose music player is an MPD player talking to a music server of the
// test's own, found through the music server setting, with a current profile as a first start
// makes it (its music preferences at their defaults).
class MusicTest : public testing::Test {
  protected:
    MusicTest() {
        server_.start();
        test_.environment().defaults->setString(platform::kMusicServerAddressKey,
                                                server_.address());
        test_.environment().musicPlayer =
            std::make_shared<platform::MpdMusicPlayer>(platform::MpdMusicPlayerOptions{
                .address = platform::musicServerAddressFrom(test_.environment().defaults)});
        SMProfileDAO dao;
        profile_ = dao.createProfileWithError();
        if (profile_) SMDefaults::loadProfileWithDefaults(profile_);
        hasProfile_ = profile_ && dao.saveUpdates();
    }

    platform::MusicPlayer& music() { return *platform::env().musicPlayer; }

    static void setPreference(const std::string& name, const std::string& value) {
        ASSERT_TRUE(voice::setCurrentProfilePreference(name, value)) << name;
    }

    static std::uint64_t playlistId(const std::string& name) {
        return platform::mpdPersistentId("playlist", name);
    }
    static std::uint64_t songId(const std::string& title) {
        return platform::mpdPersistentId("song", testSong(title).file);
    }
    static std::string fileOf(const std::string& title) { return testSong(title).file; }

    bool waitFor(const std::function<bool()>& done, double seconds = 10) {
        return runUntil(test_.loop(), done, seconds);
    }
    bool serverPlays(const std::string& title) {
        const auto status = server_.status();
        return status.state == "play" && status.current == fileOf(title);
    }

    platform::TestEnvironment test_;
    MusicServer server_;
    std::shared_ptr<SMProfile> profile_;
    bool hasProfile_ = false;
};

}  // namespace quenta_test
