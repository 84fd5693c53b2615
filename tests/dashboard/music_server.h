#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/mpd_music_player.h"
#include "platform/run_loop.h"

namespace quenta_test {

// One song the test library holds: a short tagged FLAC tone under the music folder.
struct TestSong {
    std::string file;  // within the music folder
    std::string title;
    std::string artist;
    std::string album;
    std::string track;  // "2" or "2/3"
    double seconds = 0;
};

// The library every music test gets: an album of three long songs, a single with no track
// count, and a short song to use as the power song; and two stored playlists, "Easy Run"
// (the album's songs 2 and 3) and "Hills" (the single and the album's song 1).
const std::vector<TestSong>& testSongs();
const TestSong& testSong(const std::string& title);

// A Music Player Daemon of the test's own: a null audio output with a software mixer, the test
// library in a fresh temporary folder, listening on a local socket in that folder (no port to
// share with anything else on the machine). start() waits until the
// server answers and has read the whole library; stop() ends the process and waits for it.
class MusicServer {
  public:
    MusicServer();
    ~MusicServer();
    MusicServer(const MusicServer&) = delete;
    MusicServer& operator=(const MusicServer&) = delete;

    void start();
    void stop();
    bool running() const { return pid_ > 0; }
    // Where the server listens, as the music server setting names it.
    std::string address() const { return (folder_ / "socket").string(); }
    platform::MpdAddress mpdAddress() const { return {address(), 0}; }
    const std::filesystem::path& folder() const { return folder_; }

    // What the server says of itself right now, read through a connection of the test's own so
    // that the player under test is not the only witness.
    struct Status {
        std::string state;  // "play", "pause", "stop"
        bool random = false;
        int volume = -1;
        std::vector<std::string> queue;  // files, in queue order
        std::string current;             // file of the current song, "" for none
    };
    Status status() const;

  private:
    void writeLibrary();
    void waitUntilReady();

    std::filesystem::path folder_;
    pid_t pid_ = -1;
};

// Runs the loop's due work and sleeps a little, moving manual time on by `step` each round,
// until `done` or `seconds` of real time went by.
bool runUntil(platform::ManualRunLoop& loop, const std::function<bool()>& done, double seconds = 10,
              double step = 0.5);

}  // namespace quenta_test
