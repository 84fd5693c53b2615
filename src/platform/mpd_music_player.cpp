/*
 * Drives a Music Player Daemon through libmpdclient behind the MusicPlayer interface. Every server
 * call goes through perform(), which gets a connection from connection() and runs one command.
 * connection() reopens, backs off after failures and follows a changed address; perform() then
 * sorts the command's error into refused, lost-but-retryable or unreachable. Availability changes
 * flow through setAvailable(), which also drops the cached library. The library is listed in full
 * only when the server's database update time differs from the cached one, and song files, track
 * counts and song order all come from that cache. While notifications are generated, a repeating
 * timer compares status snapshots and posts one notification per changed field.
 */
#include "platform/mpd_music_player.h"

#include <mpd/client.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <csignal>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/environment.h"
#include "platform/log.h"

namespace platform {

namespace {

// Strips spaces, tabs and line ends from both ends; all-blank text gives an empty string.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Accepts only digits that fill the whole text and give 1 to 65535: "6600" gives 6600, while
// "66x", "0", "70000" or an empty text give none.
std::optional<unsigned> portNumber(const std::string& text) {
    unsigned port = 0;
    const auto* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, port);
    if (text.empty() || error != std::errc() || stop != end || port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

// Only the first value of the tag is read; an absent tag becomes an empty string.
std::string tagOf(const mpd_song* song, mpd_tag_type type) {
    const char* value = mpd_song_get_tag(song, type, 0);
    return value ? value : "";
}

// "3" or "3/12": the number, and the count when the tag carries one.
std::pair<int, int> trackNumberAndCount(const std::string& tag) {
    int number = 0;
    int count = 0;
    const auto slash = tag.find('/');
    const std::string first = tag.substr(0, slash);
    // A part that does not start with digits stays 0, and a negative number is raised to 0 on
    // return: "7/x" gives (7, 0), "-2" gives (0, 0).
    std::from_chars(first.data(), first.data() + first.size(), number);
    if (slash != std::string::npos) {
        const std::string second = tag.substr(slash + 1);
        std::from_chars(second.data(), second.data() + second.size(), count);
    }
    return {std::max(number, 0), std::max(count, 0)};
}

MusicItem itemOf(const mpd_song* song) {
    const std::string file = mpd_song_get_uri(song);
    MusicItem item;
    // The id hashes the file path, the same way setNowPlayingItem() hashes queue entries, so both
    // find the same song.
    item.persistentId = mpdPersistentId("song", file);
    item.title = tagOf(song, MPD_TAG_TITLE);
    // Without a title tag the last path component stands in: "Music/Album/01.flac" gives
    // "01.flac".
    if (item.title.empty()) {
        const auto slash = file.rfind('/');
        item.title = slash == std::string::npos ? file : file.substr(slash + 1);
    }
    item.artist = tagOf(song, MPD_TAG_ARTIST);
    item.albumTitle = tagOf(song, MPD_TAG_ALBUM);
    std::tie(item.albumTrackNumber, item.albumTrackCount) =
        trackNumberAndCount(tagOf(song, MPD_TAG_TRACK));
    return item;
}

// Any state other than play or pause reads as stopped; Interrupted is never produced here.
MusicPlayer::PlaybackState stateOf(mpd_state state) {
    switch (state) {
        case MPD_STATE_PLAY:
            return MusicPlayer::PlaybackState::Playing;
        case MPD_STATE_PAUSE:
            return MusicPlayer::PlaybackState::Paused;
        default:
            return MusicPlayer::PlaybackState::Stopped;
    }
}

void postNotification(const char* name) {
    // Posts only when Environment::isInstalled() holds; otherwise the notice is dropped.
    if (Environment::isInstalled()) env().notifications->post(name);
}

}  // namespace

std::optional<MpdAddress> parseMpdAddress(const std::string& input) {
    const std::string text = trimmed(input);
    // Blank text or a socket path is taken whole, with port 0.
    if (text.empty() || text.front() == '/') return MpdAddress{text, 0};
    std::string host = text;
    std::string port;
    // A bracketed host may be followed only by ":PORT": "[::1]:6601" gives host "::1" and port
    // 6601, while "[::1]x" gives none.
    if (text.front() == '[') {
        const auto close = text.find(']');
        if (close == std::string::npos) return std::nullopt;
        host = text.substr(1, close - 1);
        const std::string rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return std::nullopt;
            port = rest.substr(1);
        }
    } else if (std::count(text.begin(), text.end(), ':') == 1) {
        // Exactly one colon splits host and port; a bare IPv6 address with several colons stays
        // whole as the host.
        const auto colon = text.find(':');
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
    }
    // "box:" ends here as host "box" and port 0, since an empty port is no choice.
    if (port.empty()) return MpdAddress{host, 0};
    const auto number = portNumber(port);
    if (!number) return std::nullopt;
    return MpdAddress{host, *number};
}

std::function<MpdAddress()> musicServerAddressFrom(std::weak_ptr<Defaults> defaults) {
    // The store is held weakly, so once it is gone the address falls back to the environment's
    // choice.
    return [defaults = std::move(defaults)] {
        const auto store = defaults.lock();
        const auto setting = store ? store->stringForKey(kMusicServerAddressKey) : std::nullopt;
        if (!setting) return MpdAddress{};
        if (auto address = parseMpdAddress(*setting)) return *address;
        // Remembers the last bad text so the same setting is logged once, not at every call; as a
        // function-level static it is shared by every lambda this function returns.
        static std::string reported;
        if (reported != *setting)
            log("music: the music server setting is not an address: " + *setting);
        reported = *setting;
        return MpdAddress{};
    };
}

MusicPersistentId mpdPersistentId(const std::string& kind, const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](unsigned char byte) {
        hash ^= byte;
        hash *= 1099511628211ull;
    };
    // Folds the kind, a newline and then the text byte by byte, so the same text under "song" and
    // "playlist" hashes apart.
    for (unsigned char byte : kind) mix(byte);
    mix('\n');
    for (unsigned char byte : text) mix(byte);
    // 0 becomes 2 and 1 becomes 3.
    return hash < 2 ? hash + 2 : hash;
}

// The songs of the database, read once per database update.
struct MpdMusicPlayer::Library {
    // The database update time from the server's stats; library() lists the songs again only when
    // it differs.
    unsigned long updateTime = 0;
    std::vector<MusicItem> songs;
    // Song id to the file path the server knows it by, used to put a single song in the queue.
    std::map<MusicPersistentId, std::string> files;
};

// What the server reported at one look, to tell what changed since the one before.
struct MpdMusicPlayer::Snapshot {
    PlaybackState state = PlaybackState::Stopped;
    // -1 for song id and volume means none reported; the default Snapshot also stands for an
    // unreachable server in poll().
    int queueSongId = -1;
    int volume = -1;
    bool operator==(const Snapshot&) const = default;
};

MpdMusicPlayer::MpdMusicPlayer(MpdMusicPlayerOptions options)
    : options_(std::move(options)),
      backoff_(options_.initialRetryDelay, options_.maximumRetryDelay) {
    // libmpdclient writes to its socket without asking to be spared the signal a write to a
    // server that went away raises; that signal would end the program instead of failing a call.
    static std::once_flag ignored;
    std::call_once(ignored, [] { std::signal(SIGPIPE, SIG_IGN); });
}

MpdMusicPlayer::~MpdMusicPlayer() {
    // The timer's callback captures this, so it is invalidated before the object goes.
    if (pollTimer_) pollTimer_->invalidate();
    closeConnection();
}

// Returns the open connection, or opens one unless the retry time lies ahead. A failed open
// schedules the next try and marks the library unavailable. A successful open resets the backoff
// and marks the connection fresh for perform().
mpd_connection* MpdMusicPlayer::connection() const {
    const MpdAddress address = options_.address();
    if (address != address_) {
        // Another server was chosen: it is tried at once, whatever became of the one before.
        closeConnection();
        // A default Date means no wait, and further down it also marks a first attempt at this
        // address, which is always logged.
        retryAt_ = Date();
        backoff_.reset();
        address_ = address;
    }
    if (connection_) return connection_;
    if (env().clock->now() < retryAt_) return nullptr;
    // An empty host is passed as null, leaving the choice to libmpdclient.
    auto* opened = mpd_connection_new(address.host.empty() ? nullptr : address.host.c_str(),
                                      address.port, options_.timeoutMilliseconds);
    if (opened && mpd_connection_get_error(opened) == MPD_ERROR_SUCCESS) {
        const auto* settings = mpd_connection_get_settings(opened);
        // The password, if any, is the one libmpdclient resolved into the connection's settings;
        // without one nothing is sent.
        const char* password = settings ? mpd_settings_get_password(settings) : nullptr;
        if (password && !mpd_run_password(opened, password)) {
            mpd_connection_free(opened);
            opened = nullptr;
            log("music: the music server at " + libraryLocation() + " refused the password");
        }
    } else {
        // A failed open is logged only when the library was reachable before or this is the first
        // try at this address, so a server that stays down is not logged at every retry.
        if (available_ || retryAt_ == Date())
            log("music: cannot reach the music server at " + libraryLocation() + ": " +
                (opened ? mpd_connection_get_error_message(opened) : "out of memory"));
        if (opened) mpd_connection_free(opened);
        opened = nullptr;
    }
    if (!opened) {
        // Each further failure waits the backoff's next delay, which the options describe as
        // doubling, by default from 1 up to 30 seconds.
        retryAt_ = env().clock->now().dateByAddingTimeInterval(backoff_.nextDelay());
        setAvailable(false);
        return nullptr;
    }
    backoff_.reset();
    connection_ = opened;
    connectionIsFresh_ = true;
    setAvailable(true);
    return connection_;
}

void MpdMusicPlayer::closeConnection() const {
    if (connection_) mpd_connection_free(connection_);
    connection_ = nullptr;
}

void MpdMusicPlayer::setAvailable(bool available) const {
    // Only a real change goes on, so the notification is posted once per transition; losing the
    // server also drops the cached library, forcing a new listing when it returns.
    if (available == available_) return;
    available_ = available;
    if (!available) library_.reset();
    // Told from the loop, so that nobody hears of it in the middle of a call to this player.
    env().runLoop->post([] { postNotification(kMusicLibraryAvailabilityDidChangeNotification); });
}

bool MpdMusicPlayer::perform(const std::function<bool(mpd_connection*)>& command) const {
    // At most two attempts. A success or a refused command ends the first. A loss on a connection
    // used before closes it and reopens once at once. A loss on a connection just opened counts as
    // the server being gone and starts the backoff.
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto* connection = this->connection();
        if (!connection) return false;
        // Read and cleared before the command, so only the first command on a new connection
        // counts as fresh.
        const bool fresh = connectionIsFresh_;
        connectionIsFresh_ = false;
        const bool done = command(connection);
        const auto error = mpd_connection_get_error(connection);
        // With no connection error the command's own answer is returned as it is.
        if (error == MPD_ERROR_SUCCESS) return done;
        // A refused command leaves the connection usable once its error is cleared, so it stays
        // open.
        if (error == MPD_ERROR_SERVER) {
            mpd_connection_clear_error(connection);
            return false;
        }
        log(std::string("music: lost the music server: ") +
            mpd_connection_get_error_message(connection));
        closeConnection();
        if (fresh) {
            retryAt_ = env().clock->now().dateByAddingTimeInterval(backoff_.nextDelay());
            setAvailable(false);
            return false;
        }
        // The server closes a connection left quiet for a while: a new one is tried at once.
        retryAt_ = Date();
    }
    return false;
}

bool MpdMusicPlayer::isLibraryAvailable() const {
    // A ping checks the server and, through perform(), opens a connection when none is open, which
    // updates availability.
    return perform([](mpd_connection* connection) {
        return mpd_send_command(connection, "ping", nullptr) && mpd_response_finish(connection);
    });
}

std::string MpdMusicPlayer::libraryLocation() const {
    const MpdAddress address = options_.address();
    // Resolves the address through libmpdclient without connecting, so the text names what it
    // would really use: host "::1" with port 0 and no MPD_PORT gives "[::1]:6600", and a socket
    // path stays as it is.
    auto* settings = mpd_settings_new(address.host.empty() ? nullptr : address.host.c_str(),
                                      address.port, 0, nullptr, nullptr);
    // If the settings cannot be made, the raw host is used, which may be empty.
    if (!settings) return address.host;
    const char* host = mpd_settings_get_host(settings);
    std::string location = host ? host : "";
    if (!location.empty() && location.front() != '/') {
        if (location.find(':') != std::string::npos) location = "[" + location + "]";
        location += ":" + std::to_string(mpd_settings_get_port(settings));
    }
    mpd_settings_free(settings);
    return location;
}

std::optional<MpdMusicPlayer::Snapshot> MpdMusicPlayer::snapshot() const {
    // Stays empty when the server could not be reached or refused the status.
    std::optional<Snapshot> result;
    perform([&result](mpd_connection* connection) {
        auto* status = mpd_run_status(connection);
        if (!status) return false;
        result = Snapshot{stateOf(mpd_status_get_state(status)), mpd_status_get_song_id(status),
                          mpd_status_get_volume(status)};
        mpd_status_free(status);
        return true;
    });
    return result;
}

MusicPlayer::PlaybackState MpdMusicPlayer::playbackState() const {
    const auto now = snapshot();
    // An unreachable server reads as stopped.
    return now ? now->state : PlaybackState::Stopped;
}

void MpdMusicPlayer::play() {
    perform([](mpd_connection* connection) { return mpd_run_play(connection); });
}

void MpdMusicPlayer::pause() {
    perform([](mpd_connection* connection) { return mpd_run_pause(connection, true); });
}

void MpdMusicPlayer::stop() {
    perform([](mpd_connection* connection) { return mpd_run_stop(connection); });
}

void MpdMusicPlayer::skipToNextItem() {
    perform([](mpd_connection* connection) { return mpd_run_next(connection); });
}

void MpdMusicPlayer::skipToPreviousItem() {
    perform([](mpd_connection* connection) { return mpd_run_previous(connection); });
}

std::optional<double> MpdMusicPlayer::volume() const {
    const auto now = snapshot();
    // A volume of -1 means the server reports no mixer; 75 becomes 0.75.
    if (!now || now->volume < 0) return std::nullopt;
    return now->volume / 100.0;
}

void MpdMusicPlayer::setVolume(double volume) {
    // Clamps to 0..1 and rounds to whole percent: 0.456 becomes 46, and 1.2 becomes 100.
    const auto percent = static_cast<unsigned>(std::lround(std::clamp(volume, 0.0, 1.0) * 100));
    perform(
        [percent](mpd_connection* connection) { return mpd_run_set_volume(connection, percent); });
}

MusicPlayer::ShuffleMode MpdMusicPlayer::shuffleMode() const {
    bool random = false;
    perform([&random](mpd_connection* connection) {
        auto* status = mpd_run_status(connection);
        if (!status) return false;
        random = mpd_status_get_random(status);
        mpd_status_free(status);
        return true;
    });
    // A failed status read leaves random false, so an unreachable server reads as shuffle off.
    return random ? ShuffleMode::Songs : ShuffleMode::Off;
}

void MpdMusicPlayer::setShuffleMode(ShuffleMode mode) {
    perform([mode](mpd_connection* connection) {
        return mpd_run_random(connection, mode == ShuffleMode::Songs);
    });
}

std::optional<MusicItem> MpdMusicPlayer::nowPlayingItem() const {
    std::optional<MusicItem> item;
    perform([&item](mpd_connection* connection) {
        auto* song = mpd_run_current_song(connection);
        // No current song on a clean connection is a valid answer, so it returns true and leaves
        // the item empty.
        if (!song) return mpd_connection_get_error(connection) == MPD_ERROR_SUCCESS;
        item = itemOf(song);
        mpd_song_free(song);
        return true;
    });
    // The library's copy knows the album's track count when the file's tags do not.
    if (item && item->albumTrackCount == 0) {
        // This may list the whole database when its update time changed since the last look.
        const auto& songs = library().songs;
        const auto known = std::find_if(songs.begin(), songs.end(), [&item](const MusicItem& song) {
            return song.persistentId == item->persistentId;
        });
        if (known != songs.end()) item->albumTrackCount = known->albumTrackCount;
    }
    return item;
}

bool MpdMusicPlayer::setNowPlayingItem(const MusicItem& item) {
    std::optional<unsigned> position;
    perform([&item, &position](mpd_connection* connection) {
        // Reads the whole queue to drain every response, keeping the position of the first entry
        // whose path hashes to the item's id.
        if (!mpd_send_list_queue_meta(connection)) return false;
        while (auto* song = mpd_recv_song(connection)) {
            if (!position && mpdPersistentId("song", mpd_song_get_uri(song)) == item.persistentId)
                position = mpd_song_get_pos(song);
            mpd_song_free(song);
        }
        return mpd_response_finish(connection);
    });
    // An item not found in the queue returns false before anything is played; finding and playing
    // are two separate server calls.
    if (!position) return false;
    const unsigned at = *position;
    return perform([at](mpd_connection* connection) { return mpd_run_play_pos(connection, at); });
}

double MpdMusicPlayer::currentPlaybackTime() const {
    double seconds = 0;
    perform([&seconds](mpd_connection* connection) {
        auto* status = mpd_run_status(connection);
        if (!status) return false;
        // The elapsed time arrives in milliseconds: 83450 gives 83.45 seconds, and 0 stays when
        // the status cannot be read.
        seconds = mpd_status_get_elapsed_ms(status) / 1000.0;
        mpd_status_free(status);
        return true;
    });
    return seconds;
}

namespace {

// Clears the queue and adds what `add` sends in one command list, so that a refused addition
// leaves no half-made queue behind the user's back.
bool replaceQueue(mpd_connection* connection, const std::function<bool(mpd_connection*)>& add) {
    // The list is sent without per-command acknowledgements; the server runs it once it is ended,
    // and mpd_response_finish reads the single outcome.
    return mpd_command_list_begin(connection, false) && mpd_send_clear(connection) &&
           add(connection) && mpd_command_list_end(connection) && mpd_response_finish(connection);
}

}  // namespace

bool MpdMusicPlayer::setQueueWithAllSongs() {
    // An empty library, reachable or not, answers false without touching the queue.
    if (library().songs.empty()) return false;
    return perform([](mpd_connection* connection) {
        // Adding "/" adds the whole database.
        return replaceQueue(connection, [](mpd_connection* c) { return mpd_send_add(c, "/"); });
    });
}

bool MpdMusicPlayer::setQueueWithPlaylist(MusicPersistentId playlist) {
    // The id is matched against the name hashes of the stored playlists; the name, not the id,
    // goes to the server.
    const auto lists = playlists();
    const auto found = std::find_if(lists.begin(), lists.end(), [playlist](const auto& list) {
        return list.persistentId == playlist;
    });
    if (found == lists.end()) return false;
    const std::string name = found->name;
    return perform([&name](mpd_connection* connection) {
        return replaceQueue(connection,
                            [&name](mpd_connection* c) { return mpd_send_load(c, name.c_str()); });
    });
}

bool MpdMusicPlayer::setQueueWithSong(MusicPersistentId song) {
    const auto file = songFile(song);
    // A song unknown to the cached library answers false and leaves the queue alone.
    if (!file) return false;
    return perform([&file](mpd_connection* connection) {
        return replaceQueue(connection,
                            [&file](mpd_connection* c) { return mpd_send_add(c, file->c_str()); });
    });
}

void MpdMusicPlayer::emptyQueue() {
    perform([](mpd_connection* connection) { return mpd_run_clear(connection); });
}

std::vector<MusicPlaylist> MpdMusicPlayer::playlists() const {
    std::vector<MusicPlaylist> lists;
    perform([&lists](mpd_connection* connection) {
        // Cleared inside the command because perform() may run it a second time on a new
        // connection.
        lists.clear();
        if (!mpd_send_list_playlists(connection)) return false;
        while (auto* playlist = mpd_recv_playlist(connection)) {
            const std::string name = mpd_playlist_get_path(playlist);
            lists.push_back({mpdPersistentId("playlist", name), name});
            mpd_playlist_free(playlist);
        }
        return mpd_response_finish(connection);
    });
    // Sorted by name here to give the stable order the interface asks for.
    std::sort(lists.begin(), lists.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    return lists;
}

// Each call first asks the server for the database update time and reuses the cached listing while
// that time is unchanged; otherwise the whole database is listed again. An unreachable server or a
// failed listing returns a shared empty library and keeps the cache as it was.
const MpdMusicPlayer::Library& MpdMusicPlayer::library() const {
    // Lives for the whole program, so the returned reference stays valid when there is no library.
    static const Library kEmpty;
    unsigned long updateTime = 0;
    const bool reached = perform([&updateTime](mpd_connection* connection) {
        auto* stats = mpd_run_stats(connection);
        if (!stats) return false;
        updateTime = mpd_stats_get_db_update_time(stats);
        mpd_stats_free(stats);
        return true;
    });
    if (!reached) return kEmpty;
    if (library_ && library_->updateTime == updateTime) return *library_;
    auto fresh = std::make_unique<Library>();
    fresh->updateTime = updateTime;
    const bool listed = perform([&fresh](mpd_connection* connection) {
        // Cleared for the same reason as in playlists(): a second attempt must not double the
        // songs.
        fresh->songs.clear();
        fresh->files.clear();
        if (!mpd_send_list_all_meta(connection, "")) return false;
        while (auto* entity = mpd_recv_entity(connection)) {
            // Directories and playlists in the listing are skipped; only songs are kept.
            if (mpd_entity_get_type(entity) == MPD_ENTITY_TYPE_SONG) {
                const auto* song = mpd_entity_get_song(entity);
                fresh->songs.push_back(itemOf(song));
                fresh->files[fresh->songs.back().persistentId] = mpd_song_get_uri(song);
            }
            mpd_entity_free(entity);
        }
        return mpd_response_finish(connection);
    });
    if (!listed) return kEmpty;
    // Songs without a track count take the number of songs sharing their album title, so five
    // songs titled "Blue" with no count each get 5; songs without an album keep 0.
    std::map<std::string, int> albumSizes;
    for (const auto& song : fresh->songs)
        if (!song.albumTitle.empty()) ++albumSizes[song.albumTitle];
    for (auto& song : fresh->songs)
        if (song.albumTrackCount == 0 && !song.albumTitle.empty())
            song.albumTrackCount = albumSizes[song.albumTitle];
    // The title breaks ties between songs with the same artist, album and track number.
    std::sort(fresh->songs.begin(), fresh->songs.end(), [](const auto& a, const auto& b) {
        return std::tie(a.artist, a.albumTitle, a.albumTrackNumber, a.title) <
               std::tie(b.artist, b.albumTitle, b.albumTrackNumber, b.title);
    });
    // Replaced only after a complete listing, so a failed one keeps the previous cache.
    library_ = std::move(fresh);
    return *library_;
}

std::vector<MusicItem> MpdMusicPlayer::songs() const {
    return library().songs;
}

std::optional<std::string> MpdMusicPlayer::songFile(MusicPersistentId song) const {
    const auto& files = library().files;
    // Empty when the library is unreachable or the song is not in it.
    const auto found = files.find(song);
    if (found == files.end()) return std::nullopt;
    return found->second;
}

void MpdMusicPlayer::beginGeneratingPlaybackNotifications() {
    // Only the first begin starts polling; later ones only raise the count.
    if (generating_++ > 0) return;
    auto now = snapshot();
    // Taken now so that the first poll reports only changes made after notifications began.
    lastSnapshot_ = now ? std::make_unique<Snapshot>(*now) : nullptr;
    // Repeats every pollInterval seconds on the run loop and captures this; the last end or the
    // destructor invalidates it.
    pollTimer_ =
        env().runLoop->scheduleTimer(options_.pollInterval, true, [this](Timer&) { poll(); });
}

void MpdMusicPlayer::endGeneratingPlaybackNotifications() {
    // An end without a begin is ignored; only the last matching end stops polling.
    if (generating_ == 0 || --generating_ > 0) return;
    if (pollTimer_) pollTimer_->invalidate();
    pollTimer_.reset();
    lastSnapshot_.reset();
}

void MpdMusicPlayer::poll() {
    const auto now = snapshot();
    // A missing snapshot on either side compares as the default one, so losing the server while a
    // song plays reports both a stop and a change of song.
    const Snapshot before = lastSnapshot_ ? *lastSnapshot_ : Snapshot{};
    const Snapshot after = now ? *now : Snapshot{};
    lastSnapshot_ = now ? std::make_unique<Snapshot>(*now) : nullptr;
    if (after.queueSongId != before.queueSongId)
        postNotification(kMusicPlayerNowPlayingItemDidChangeNotification);
    if (after.state != before.state)
        postNotification(kMusicPlayerPlaybackStateDidChangeNotification);
    if (after.volume != before.volume) postNotification(kMusicPlayerVolumeDidChangeNotification);
}

}  // namespace platform
