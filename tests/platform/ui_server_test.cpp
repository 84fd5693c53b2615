/*
 * Checks the HTTP server that publishes the UI state and takes actions: which hosts, tokens,
 * cookies, Origin headers and content types it answers, and which static paths it refuses. It also
 * covers how /events streams the state as server-sent events, with the whole state first and JSON
 * patches after, and how many streams the server keeps open. StateFeed's versioned events and
 * jsonPatch's diffs are tested on their own at the end. Each request is sent from a worker thread
 * while the test thread keeps running the event loop. EventReader holds one stream open on its own
 * thread and passes parsed events to the test under a mutex.
 */
#include "platform/ui/ui_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <fstream>
#include <future>

#include "platform/test_environment.h"
#include "platform/ui/json_patch.h"
#include "platform/ui/state_feed.h"

namespace {

using platform::ui::UiServer;

// An IPv4 address of this machine that is not loopback, if it has one.
std::optional<std::string> outsideAddress() {
    // After a successful getifaddrs the list is freed on every path, and the loop stops at the
    // first match.
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return std::nullopt;
    std::optional<std::string> found;
    for (auto* entry = list; entry && !found; entry = entry->ifa_next) {
        // Entries with no address, or with an address that is not IPv4, are skipped.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(entry->ifa_addr)->sin_addr, text,
                  sizeof text);
        // Any 127.x.x.x address counts as loopback.
        if (std::string(text).rfind("127.", 0) != 0) found = text;
    }
    freeifaddrs(list);
    return found;
}

class UiServerTest : public ::testing::Test {
  protected:
    platform::TestEnvironment environment;
    std::vector<nlohmann::json> actions;

    // The port is never fixed here; tests read the one in use from port().
    std::unique_ptr<UiServer> start(const std::string& host) {
        auto server = std::make_unique<UiServer>(
            environment.loop(), platform::ui::UiServerOptions{host, 0, {}},
            [this](const nlohmann::json& action) {
                actions.push_back(action);
                return nlohmann::json{{"ok", action.contains("good")}};
            });
        std::string error;
        // EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions that
        // return void.
        EXPECT_TRUE(server->start(error)) << error;
        return server;
    }

    // Sends a request from another thread while this one runs the loop, as the program's main
    // thread would.
    int request(const std::string& host, int port, const std::string& method,
                const std::string& path, const std::string& body = "",
                const httplib::Headers& headers = {},
                const std::string& contentType = "application/json") {
        auto answer = std::async(std::launch::async, [=] {
            httplib::Client client(host, port);
            client.set_connection_timeout(2);
            auto result = method == "GET" ? client.Get(path, headers)
                                          : client.Post(path, headers, body, contentType);
            // -1 stands for no response at all, as when the connection fails within the two-second
            // timeout.
            return result ? result->status : -1;
        });
        // Polls every millisecond and runs the loop until idle in between, so work the server
        // queues on the loop gets done while the client waits.
        while (answer.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
            environment.loop().runUntilIdle();
        }
        return answer.get();
    }
};

// Reads the server-sent events of one /events stream on a thread of its own.
class EventReader {
  public:
    // thread_ is the last member, so the client, the lock and the flags are all built before read
    // starts on the new thread.
    explicit EventReader(int port) : client_("127.0.0.1", port), thread_([this] { read(); }) {}
    // Setting stop_ makes the receiver return false on the next chunk, and client_.stop() ends a
    // read that is still waiting. join then waits for read to set ended_.
    ~EventReader() {
        stop_ = true;
        client_.stop();
        thread_.join();
    }
    int status() const { return status_; }

    // The JSON of the `count`-th data event (from 1), waiting up to five seconds for it.
    nlohmann::json event(std::size_t count) {
        std::unique_lock lock(mutex_);
        // Waking on ended_ as well means a closed stream returns at once instead of after five
        // seconds.
        arrived_.wait_for(lock, std::chrono::seconds(5), [&] { return events_.size() >= count || ended_; });
        return events_.size() >= count ? events_[count - 1] : nlohmann::json();
    }
    bool ended() {
        std::lock_guard lock(mutex_);
        return ended_;
    }

  private:
    // Chunks may split or join events, so they are buffered and cut at each blank line. A block
    // such as data: {"version":1} loses its six-character prefix and the rest is parsed; blocks
    // without that prefix are skipped.
    void read() {
        client_.set_read_timeout(30);
        std::string buffer;
        {
            auto result = client_.Get("/events", [&](const char* data, std::size_t length) {
                buffer.append(data, length);
                for (auto end = buffer.find("\n\n"); end != std::string::npos; end = buffer.find("\n\n")) {
                    const auto block = buffer.substr(0, end);
                    buffer.erase(0, end + 2);
                    if (block.rfind("data: ", 0) != 0) continue;
                    std::lock_guard lock(mutex_);
                    events_.push_back(nlohmann::json::parse(block.substr(6)));
                    arrived_.notify_all();
                }
                // Returning false aborts the stream once the destructor has asked it to stop.
                return !stop_;
            });
            // A status is stored only when a response arrived, as with the 503 for a stream over
            // the limit.
            if (result) status_ = result->status;
        }
        std::lock_guard lock(mutex_);
        ended_ = true;
        arrived_.notify_all();
    }

    httplib::Client client_;
    std::atomic<bool> stop_ = false;
    std::atomic<int> status_ = 0;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<nlohmann::json> events_;
    bool ended_ = false;
    std::thread thread_;
};

// On loopback, an action the program answers with ok false gets 409. A body that is not JSON gets
// 400 without reaching the program, which leaves two recorded actions.
TEST_F(UiServerTest, OnLoopbackNoTokenIsNeededAndActionsRunOnTheLoop) {
    auto server = start("127.0.0.1");
    EXPECT_FALSE(server->requiresToken());
    server->publish({{"screen", 1}});
    EXPECT_EQ(request("127.0.0.1", server->port(), "GET", "/state"), 200);
    EXPECT_EQ(request("127.0.0.1", server->port(), "POST", "/action", R"({"good":1})"), 200);
    EXPECT_EQ(request("127.0.0.1", server->port(), "POST", "/action", R"({"bad":1})"), 409);
    EXPECT_EQ(request("127.0.0.1", server->port(), "POST", "/action", "not json"), 400);
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_TRUE(actions[0].contains("good"));
}

TEST_F(UiServerTest, OnAnyOtherAddressEveryRequestNeedsThePerLaunchToken) {
    const auto address = outsideAddress();
    // Without another address, the server can only be reached through loopback.
    if (!address) GTEST_SKIP() << "this machine has no address other than loopback";
    auto server = start("0.0.0.0");
    ASSERT_TRUE(server->requiresToken());
    // The token has 32 characters, and url() carries it as the token query parameter.
    EXPECT_EQ(server->token().size(), 32u);
    EXPECT_NE(server->url().find("?token=" + server->token()), std::string::npos);
    const int port = server->port();
    EXPECT_EQ(request(*address, port, "GET", "/state"), 403);
    EXPECT_EQ(request(*address, port, "POST", "/action", R"({"good":1})"), 403);
    // A token of the right length but the wrong value is refused.
    EXPECT_EQ(request(*address, port, "GET", "/state?token=" + std::string(32, '0')), 403);
    // Bound to all addresses, the server asks even a loopback client for the token.
    EXPECT_EQ(request("127.0.0.1", port, "GET", "/state"), 403);
    EXPECT_EQ(request(*address, port, "GET", "/state?token=" + server->token()), 200);
    // The page's own files are fetched with the cookie the token earned.
    EXPECT_EQ(request(*address, port, "GET", "/state", "", {{"Cookie", "a=1; quenta_token=" + server->token()}}), 200);
    EXPECT_EQ(request(*address, port, "GET", "/state", "", {{"Cookie", "quenta_token=" + std::string(32, 'f')}}), 403);
    // A name that points at this machine is still no address of it.
    EXPECT_EQ(request(*address, port, "GET", "/state?token=" + server->token(), "", {{"Host", "rebound.example.org"}}), 403);
    // None of the refused requests reached the program.
    EXPECT_TRUE(actions.empty());
}

TEST_F(UiServerTest, EachLaunchGetsItsOwnToken) {
    auto first = start("0.0.0.0");
    auto second = start("0.0.0.0");
    EXPECT_NE(first->token(), second->token());
}

// Host headers naming loopback by address or by name, in any case and with or without a port, are
// answered. Any other name, even one beginning with localhost, gets 403 for both /state and
// /action.
TEST_F(UiServerTest, AnswersOnlyRequestsAddressedToItself) {
    auto server = start("127.0.0.1");
    const int port = server->port();
    const std::string own = "127.0.0.1:" + std::to_string(port);
    struct Case {
        std::string host;
        int status;
    };
    for (const auto& [host, status] : std::vector<Case>{{own, 200},
                                                        {"localhost:" + std::to_string(port), 200},
                                                        {"LOCALHOST", 200},
                                                        {"[::1]:8080", 200},
                                                        {"127.0.0.2", 200},
                                                        {"quenta.example.org:" + std::to_string(port), 403},
                                                        {"localhost.example.org", 403},
                                                        {"192.168.1.4:8080", 403}}) {
        EXPECT_EQ(request("127.0.0.1", port, "GET", "/state", "", {{"Host", host}}), status) << host;
        EXPECT_EQ(request("127.0.0.1", port, "POST", "/action", R"({"good":1})", {{"Host", host}}),
                  status == 200 ? 200 : 403)
            << host;
    }
    // The refused actions never reached the program.
    EXPECT_EQ(actions.size(), 5u);
}

// An Origin that matches the server's own address passes, while another site's origin or the
// literal null is refused.
TEST_F(UiServerTest, ActionsMustBeJsonFromTheServersOwnPage) {
    auto server = start("127.0.0.1");
    const int port = server->port();
    const std::string own = "http://127.0.0.1:" + std::to_string(port);
    EXPECT_EQ(request("127.0.0.1", port, "POST", "/action", R"({"good":1})", {{"Origin", own}}), 200);
    EXPECT_EQ(request("127.0.0.1", port, "POST", "/action", R"({"good":1})",
                      {{"Origin", "http://evil.example"}}),
              403);
    EXPECT_EQ(request("127.0.0.1", port, "POST", "/action", R"({"good":1})", {{"Origin", "null"}}),
              403);
    // What another site's form may send without asking first: refused (a multipart body without
    // its boundary is refused by the parser before it reaches the check).
    for (const auto* type : {"text/plain", "application/x-www-form-urlencoded", "multipart/form-data"}) {
        const int status = request("127.0.0.1", port, "POST", "/action", R"({"good":1})", {}, type);
        EXPECT_TRUE(status == 415 || status == 400) << type << ": " << status;
    }
    // A charset parameter after application/json is still accepted. That makes two actions in all,
    // with the own-origin one.
    EXPECT_EQ(request("127.0.0.1", port, "POST", "/action", R"({"good":1})", {},
                      "application/json; charset=utf-8"),
              200);
    EXPECT_EQ(actions.size(), 2u);
}

// The first event has version 1 and the whole state. An identical publish adds no event, so the
// next change arrives as event 2, carrying a patch that turns the first state into the new one.
TEST_F(UiServerTest, StreamsTheWholeStateFirstThenPatches) {
    auto server = start("127.0.0.1");
    server->publish({{"title", "One"}, {"rows", {1, 2, 3}}});
    EventReader reader(server->port());
    const auto first = reader.event(1);
    EXPECT_EQ(first.value("version", 0), 1);
    EXPECT_EQ(first["state"]["title"], "One");

    server->publish({{"title", "One"}, {"rows", {1, 2, 3}}});  // unchanged: nothing is sent
    server->publish({{"title", "Two"}, {"rows", {1, 2}}});
    const auto second = reader.event(2);
    EXPECT_EQ(second.value("version", 0), 2);
    ASSERT_TRUE(second.contains("patch"));
    // Applying the patch with nlohmann's patch shows it is a JSON Patch from the old state to the
    // new one.
    EXPECT_EQ(first["state"].patch(second["patch"]), (nlohmann::json{{"title", "Two"}, {"rows", {1, 2}}}));
}

// Fills every stream place and checks that the next stream gets 503 and no event. It then checks
// that actions and /state still answer while all streams are open.
TEST_F(UiServerTest, ManyOpenTabsNeverStarveTheActions) {
    auto server = start("127.0.0.1");
    server->publish({{"screen", 1}});
    std::vector<std::unique_ptr<EventReader>> tabs;
    for (int i = 0; i < UiServer::kMaxEventStreams; ++i) {
        tabs.push_back(std::make_unique<EventReader>(server->port()));
        EXPECT_EQ(tabs.back()->event(1).value("version", 0), 1);
    }
    EventReader oneTooMany(server->port());
    EXPECT_TRUE(oneTooMany.event(1).is_null());
    EXPECT_EQ(oneTooMany.status(), 503);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(request("127.0.0.1", server->port(), "POST", "/action", R"({"good":1})"), 200);
    EXPECT_EQ(request("127.0.0.1", server->port(), "GET", "/state"), 200);
    // A closed tab frees its place once the server next writes to it.
    tabs.pop_back();
    bool reopened = false;
    // A closed tab is only noticed on the next write, so each round publishes a new state and
    // tries a fresh stream, up to 98 rounds (versions 2 to 99).
    for (int version = 2; version < 100 && !reopened; ++version) {
        server->publish({{"screen", version}});
        EventReader another(server->port());
        reopened = !another.event(1).is_null();
    }
    EXPECT_TRUE(reopened);
}

TEST_F(UiServerTest, ServesOnlyNamedImagesAndLibraries) {
    auto server = start("127.0.0.1");
    const int port = server->port();
    // Unknown images, encoded slashes that climb out of a folder, dotfiles and unlisted vendor
    // files all get 404.
    for (const auto* path : {"/images/no-such-image.png", "/images/..%2Fstrings%2Fen.json",
                             "/images/.hidden.png", "/vendor/package.json", "/vendor/..%2Fpackage.json"})
        EXPECT_EQ(request("127.0.0.1", port, "GET", path), 404) << path;
}

TEST(StateFeedTest, APageFarBehindGetsTheWholeState) {
    platform::ui::StateFeed feed;
    std::uint64_t held = 0;
    // With nothing published, there is nothing to send.
    EXPECT_EQ(feed.eventsSince(held), "");
    feed.publish({{"n", 0}});
    std::uint64_t behind = 1;
    // The loop adds kKeptPatches changes after the first state, as many as the feed keeps. A page
    // holding version 1 is therefore brought up to date by patches alone, and eventsSince moves
    // its version to the current one.
    for (int n = 1; n <= static_cast<int>(platform::ui::StateFeed::kKeptPatches); ++n) feed.publish({{"n", n}});
    auto events = feed.eventsSince(behind);
    EXPECT_EQ(behind, feed.version());
    EXPECT_NE(events.find("\"patch\""), std::string::npos);
    feed.publish({{"n", -1}});
    feed.publish({{"n", -2}});
    // Two more changes put a page at version 1 beyond the kept patches, so it gets the whole
    // latest state and no patch.
    std::uint64_t tooFar = 1;
    events = feed.eventsSince(tooFar);
    EXPECT_NE(events.find("\"state\":{\"n\":-2}"), std::string::npos) << events;
    EXPECT_EQ(events.find("\"patch\""), std::string::npos);
}

// A byte that is not valid UTF-8 is replaced in the output rather than making publish fail.
TEST(StateFeedTest, TextThatIsNotUtf8NeverStopsThePublishing) {
    platform::ui::StateFeed feed;
    feed.publish({{"name", std::string("caf\xe9")}});
    EXPECT_EQ(feed.stateText(), "{\"name\":\"caf\xef\xbf\xbd\"}");
}

TEST(JsonPatchTest, PatchTurnsOneDocumentIntoTheOther) {
    using nlohmann::json;
    // The cases cover adding keys to an empty object, replacing and removing keys, and shrinking
    // and growing lists. They also cover keys with / and ~ that must be escaped in JSON Pointer
    // paths, an integer turned into a float, a deep change and an array turned into an object.
    const std::vector<std::pair<json, json>> cases = {
        {json::object(), {{"a", 1}}},
        {{{"a", 1}, {"b", 2}}, {{"b", 3}, {"c", {1, 2}}}},
        {{{"list", {1, 2, 3, 4}}}, {{"list", {1, 5}}}},
        {{{"list", {1}}}, {{"list", {1, {{"x", 2}}, 3}}}},
        {{{"a/b", 1}, {"m~n", 2}}, {{"a/b", 2}, {"m~n", 3}}},
        {{{"v", 1}}, {{"v", 1.5}}},
        {{{"v", {{"deep", {{"deeper", "x"}}}}}}, {{"v", {{"deep", {{"deeper", "y"}, {"new", nullptr}}}}}}},
        {json::array({1, 2}), json::object()},
    };
    for (const auto& [from, to] : cases) {
        const auto patch = platform::ui::jsonPatch(from, to);
        // Each patch is checked by applying it with nlohmann's patch and comparing the result with
        // the target.
        EXPECT_EQ(from.patch(patch), to) << from << " -> " << to << " by " << patch;
    }
    // Equal documents give an empty patch.
    EXPECT_TRUE(platform::ui::jsonPatch({{"same", {1, 2}}}, {{"same", {1, 2}}}).empty());
    // One changed text deep in a list is one small operation.
    const auto patch = platform::ui::jsonPatch({{"ops", {{{"text", "1:00"}}, {{"text", "km"}}}}},
                                               {{"ops", {{{"text", "1:01"}}, {{"text", "km"}}}}});
    EXPECT_EQ(patch, (json::array({{{"op", "replace"}, {"path", "/ops/0/text"}, {"value", "1:01"}}})));
}

TEST(UiServerHostTest, LoopbackHosts) {
    for (const auto* host : {"127.0.0.1", "127.1.2.3", "localhost", "::1"})
        EXPECT_TRUE(UiServer::isLoopbackHost(host)) << host;
    for (const auto* host : {"0.0.0.0", "192.168.1.4", "::", "example.org"})
        EXPECT_FALSE(UiServer::isLoopbackHost(host)) << host;
}

}  // namespace
