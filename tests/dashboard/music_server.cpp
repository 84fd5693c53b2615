/*
 * Runs a real MPD server for the music tests. A temporary folder is filled at construction with
 * generated FLAC tones and two m3u playlists. start() writes a config, forks and execs mpd, and
 * polls until the database holds every test song. status() opens a short-lived connection on each
 * call to read the play state, random flag, volume, current song and queue. stop() terminates and
 * reaps the child, and the destructor stops the server before removing the folder. runUntil
 * alternates manual-loop steps with real sleeps, for events the server produces in real time.
 */
#include "music_server.h"

#include <fcntl.h>
#include <mpd/client.h>
#include <signal.h>
#include <sndfile.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "platform/test_environment.h"

namespace quenta_test {

namespace {

// Writes a mono 8 kHz 16-bit FLAC holding a 440 Hz sine wave at amplitude 2000 out of 32767, with
// the song's tags. Album and track tags are written only when non-empty, so Sprint has no track
// number. A 3-second song comes to 3 × 8000 = 24000 frames.
void writeTone(const std::filesystem::path& file, const TestSong& song) {
    std::filesystem::create_directories(file.parent_path());
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = 1;
    info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!out) throw std::runtime_error("cannot write " + file.string());
    sf_set_string(out, SF_STR_TITLE, song.title.c_str());
    sf_set_string(out, SF_STR_ARTIST, song.artist.c_str());
    if (!song.album.empty()) sf_set_string(out, SF_STR_ALBUM, song.album.c_str());
    if (!song.track.empty()) sf_set_string(out, SF_STR_TRACKNUMBER, song.track.c_str());
    const auto frames = static_cast<std::size_t>(song.seconds * info.samplerate);
    std::vector<short> samples(frames);
    for (std::size_t i = 0; i < frames; ++i)
        samples[i] = static_cast<short>(2000 * std::sin(i * 2 * M_PI * 440 / info.samplerate));
    sf_write_short(out, samples.data(), static_cast<sf_count_t>(frames));
    sf_close(out);
}

// Port 0 leaves the port to libmpdclient's default, and the timeout is 2000 ms. A connection that
// opens with an error is freed, so callers only ever get a usable connection or null.
mpd_connection* connectTo(const std::string& socket) {
    auto* connection = mpd_connection_new(socket.c_str(), 0, 2000);
    if (connection && mpd_connection_get_error(connection) == MPD_ERROR_SUCCESS) return connection;
    if (connection) mpd_connection_free(connection);
    return nullptr;
}

}  // namespace

// Built once on first use. The Trail tags carry a track count, Tempo's tag has a number alone,
// Sprint has no track tag, and Sprint is only 3 seconds long while the others are 60.
const std::vector<TestSong>& testSongs() {
    static const std::vector<TestSong> songs = {
        {"Trail/01-first-light.flac", "First Light", "The Pacers", "Trail", "1/3", 60},
        {"Trail/02-long-climb.flac", "Long Climb", "The Pacers", "Trail", "2/3", 60},
        {"Trail/03-ridge-line.flac", "Ridge Line", "The Pacers", "Trail", "3/3", 60},
        {"Singles/tempo.flac", "Tempo", "Strider", "Tempo", "1", 60},
        {"Singles/sprint.flac", "Sprint", "Strider", "Sprint", "", 3},
    };
    return songs;
}

// A linear search by exact title that throws instead of returning a default song.
const TestSong& testSong(const std::string& title) {
    for (const auto& song : testSongs())
        if (song.title == title) return song;
    throw std::invalid_argument("no test song " + title);
}

// Only writes the library; the server does not run until start() is called.
MusicServer::MusicServer() : folder_(platform::makeTemporaryDirectory("quenta-mpd")) {
    writeLibrary();
}

// Stopping first ends the process that reads the folder, and removal errors are ignored.
MusicServer::~MusicServer() {
    stop();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void MusicServer::writeLibrary() {
    for (const auto& song : testSongs()) writeTone(folder_ / "music" / song.file, song);
    std::filesystem::create_directories(folder_ / "playlists");
    // Playlist lines are paths relative to the music directory, one per line.
    std::ofstream(folder_ / "playlists" / "Easy Run.m3u") << testSong("Long Climb").file << "\n"
                                                          << testSong("Ridge Line").file << "\n";
    std::ofstream(folder_ / "playlists" / "Hills.m3u") << testSong("Tempo").file << "\n"
                                                       << testSong("First Light").file << "\n";
}

void MusicServer::start() {
    const auto config = folder_ / "mpd.conf";
    // With auto_update off, the database is filled only by the update that waitUntilReady asks
    // for. The null output with a software mixer gives the server a volume to set and report
    // without sound hardware.
    std::ofstream(config) << "music_directory \"" << (folder_ / "music").string() << "\"\n"
                          << "playlist_directory \"" << (folder_ / "playlists").string() << "\"\n"
                          << "db_file \"" << (folder_ / "database").string() << "\"\n"
                          << "log_file \"" << (folder_ / "log").string() << "\"\n"
                          << "bind_to_address \"" << address() << "\"\n"
                          << "auto_update \"no\"\n"
                          << "zeroconf_enabled \"no\"\n"
                          << "audio_output {\n  type \"null\"\n  name \"silent\"\n"
                          << "  mixer_type \"software\"\n}\n";
    const auto errors = folder_ / "stderr";
    // Both processes continue from here; only the child, with pid 0, takes the branch below.
    pid_ = ::fork();
    if (pid_ == 0) {
        // What the server says before it reads its log setting goes to a file of its own too.
        const int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        // If the file cannot be opened, the child keeps the stderr it inherited.
        if (fd >= 0) ::dup2(fd, STDERR_FILENO);
        ::execlp("mpd", "mpd", "--no-daemon", config.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Blocks until the library is loaded, or throws after the deadline.
    waitUntilReady();
}

// Polls every 50 ms for up to 20 s. The first successful connection asks for one database update,
// and this is retried while the request fails. The server counts as ready when no update is
// running, so the update id is 0, and the song count equals the five test songs.
void MusicServer::waitUntilReady() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool updateAsked = false;
    while (std::chrono::steady_clock::now() < deadline) {
        if (auto* connection = connectTo(address())) {
            if (!updateAsked) updateAsked = mpd_run_update(connection, nullptr) != 0;
            auto* status = mpd_run_status(connection);
            auto* stats = mpd_run_stats(connection);
            const bool ready = status && stats && mpd_status_get_update_id(status) == 0 &&
                               mpd_stats_get_number_of_songs(stats) == testSongs().size();
            if (status) mpd_status_free(status);
            if (stats) mpd_stats_free(stats);
            mpd_connection_free(connection);
            if (ready) return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    throw std::runtime_error("the test music server did not come up at " + address());
}

void MusicServer::stop() {
    // Does nothing when the server was never started or has already stopped, so stop() followed by
    // the destructor is harmless.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}

MusicServer::Status MusicServer::status() const {
    Status result;
    auto* connection = connectTo(address());
    // Without a connection the Status keeps its default values.
    if (!connection) return result;
    if (auto* status = mpd_run_status(connection)) {
        switch (mpd_status_get_state(status)) {
            case MPD_STATE_PLAY:
                result.state = "play";
                break;
            case MPD_STATE_PAUSE:
                result.state = "pause";
                break;
            // Any state other than play or pause reads as "stop".
            default:
                result.state = "stop";
        }
        result.random = mpd_status_get_random(status);
        result.volume = mpd_status_get_volume(status);
        mpd_status_free(status);
    }
    if (auto* song = mpd_run_current_song(connection)) {
        result.current = mpd_song_get_uri(song);
        mpd_song_free(song);
    }
    // Songs arrive in queue order; finishing the response is needed before the connection can be
    // freed cleanly.
    if (mpd_send_list_queue_meta(connection)) {
        while (auto* song = mpd_recv_song(connection)) {
            result.queue.push_back(mpd_song_get_uri(song));
            mpd_song_free(song);
        }
        mpd_response_finish(connection);
    }
    mpd_connection_free(connection);
    return result;
}

// The deadline is in real time. Each round advances the manual loop by step, checks done, and then
// sleeps 20 ms of real time. Returns false once the deadline passes without done becoming true.
bool runUntil(platform::ManualRunLoop& loop, const std::function<bool()>& done, double seconds,
              double step) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        loop.fastForwardBy(step);
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

}  // namespace quenta_test
