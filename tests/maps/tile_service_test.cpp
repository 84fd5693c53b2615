/*
 * Tests SMTileService against a local HTTP server whose reply each test can swap. The fixture
 * registers a source "local" for zooms 1–16 that points at that server, opens the tile cache and
 * builds the service with the test clock, so expiry and rest periods move only when a test
 * advances the clock. The tests check when a tile is fetched, stored or answered from the cache,
 * which status bad addresses get, and that the UI server routes tile addresses to the service.
 */
#include "maps/tile_service.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "local_http_server.h"
#include "maps/map_settings.h"
#include "maps/tile_route.h"
#include "platform/test_environment.h"
#include "tile_pictures.h"

namespace {

using testing_support::CannedReply;
using testing_support::LocalHttpServer;
using testing_support::makeTilePng;

// Fetch time limit given to the service; the slow-server test makes the server sleep 1500 ms and
// needs an answer in under 1400 ms, so this must stay well below that.
constexpr double kTimeout = 0.3;

class TileServiceTest : public ::testing::Test {
  protected:
    platform::TestEnvironment environment;
    const std::string png = makeTilePng(120);
    // The server calls this member on each request, so assigning a new function changes the next
    // reply without restarting the server.
    std::function<CannedReply()> reply = [this] { return CannedReply{200, png, "image/png"}; };
    std::unique_ptr<LocalHttpServer> server = std::make_unique<LocalHttpServer>(
        [this](const testing_support::ReceivedRequest&) { return reply(); });
    std::shared_ptr<SMTileCache> cache;
    std::unique_ptr<SMTileService> service;

    void SetUp() override {
        std::string error;
        // Tiles for zooms 1 to 16, attributed "Ours", fetched from the server's /tiles path with
        // z, x and y filled in.
        SMTileSource source{"local", "Local", server->url("/tiles/{z}/{x}/{y}.png"), "Ours", 1, 16};
        ASSERT_TRUE(SMMapSettings::addSource(source, error)) << error;
        cache =
            SMTileCache::open(SMMapSettings::cacheFile(), environment.environment().clock, error);
        ASSERT_TRUE(cache) << error;
        service = std::make_unique<SMTileService>(environment.environment().http,
                                                  environment.environment().clock, cache, kTimeout);
    }

    // Every question asks for zoom 3; y defaults to 5.
    SMTileAnswer ask(const std::string& x, const std::string& y = "5") {
        return service->answer("local", "3", x, y);
    }
    // The number of requests the server has received shows whether a fetch happened.
    std::size_t requests() const { return server->received().size(); }
};

TEST_F(TileServiceTest, AMissFetchesAndStoresAndAHitAsksNothing) {
    const auto first = ask("2");
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(first.contentType, "image/png");
    EXPECT_EQ(first.body, png);
    ASSERT_EQ(requests(), 1u);
    const auto request = server->received().front();
    // The template's {z}/{x}/{y} become 3/2/5.
    EXPECT_EQ(request.path, "/tiles/3/2/5.png");
    EXPECT_NE(request.header("User-Agent").find("Quenta"), std::string::npos);
    EXPECT_EQ(cache->use().tiles, 1);

    const auto second = ask("2");
    EXPECT_EQ(second.status, 200);
    EXPECT_EQ(second.body, png);
    // The second answer comes from the cache: the request count stays at 1.
    EXPECT_EQ(requests(), 1u);
}

TEST_F(TileServiceTest, ATileIsFetchedAgainOnlyOnceItHasExpired) {
    ASSERT_EQ(ask("2").status, 200);
    const auto newer = makeTilePng(200);
    reply = [&newer] { return CannedReply{200, newer, "image/png"}; };
    // One second before expiry the kept tile is still fresh, so the newer reply is never asked
    // for.
    environment.clock().advance(SMMapSettings::expirySeconds() - 1);
    EXPECT_EQ(ask("2").body, png);
    EXPECT_EQ(requests(), 1u);
    // Two more seconds put the tile one second past expiry, so it is fetched again and replaced,
    // leaving one tile in the cache.
    environment.clock().advance(2);
    EXPECT_EQ(ask("2").body, newer);
    EXPECT_EQ(requests(), 2u);
    EXPECT_EQ(cache->use().tiles, 1);
}

TEST_F(TileServiceTest, AnAnswerThatIsNoWholePictureIsNotStored) {
    struct Case {
        const char* what;
        CannedReply answer;
    };
    const std::vector<Case> cases = {
        {"an error page", {200, "<html>rate limited</html>", "text/html"}},
        {"a cut-off picture", {200, png.substr(0, png.size() / 2), "image/png"}},
        {"a picture with an error status", {404, png, "image/png"}},
        {"a server error", {500, "", "text/plain"}},
        {"a picture of a kind tiles never are", {200, "GIF89a\x01\x00\x01\x00", "image/gif"}},
    };
    // Each case uses its own x, so no case can be answered by a tile that an earlier case stored.
    int x = 0;
    for (const auto& test : cases) {
        reply = [&test] { return test.answer; };
        const auto answer = ask(std::to_string(x++));
        // Error pages, cut-off pictures, error statuses and GIF bodies all become 502 and leave
        // the cache empty.
        EXPECT_EQ(answer.status, 502) << test.what;
        EXPECT_EQ(cache->use().tiles, 0) << test.what;
    }
    EXPECT_EQ(requests(), cases.size());

    // A broken answer never replaces a good tile already kept: the old one is answered.
    reply = [this] { return CannedReply{200, png, "image/png"}; };
    ASSERT_EQ(ask("7").status, 200);
    // The good tile expires, so the next question fetches again and receives an HTML page.
    environment.clock().advance(SMMapSettings::expirySeconds() + 1);
    reply = [] { return CannedReply{200, "<html></html>", "text/html"}; };
    const auto stale = ask("7");
    EXPECT_EQ(stale.status, 200);
    EXPECT_EQ(stale.body, png);
}

TEST_F(TileServiceTest, ASlowServerLeavesTheMapToTheCacheAndIsLeftAloneAWhile) {
    // Two tiles are kept, then both expire, so the next questions must fetch.
    ASSERT_EQ(ask("1").status, 200);
    ASSERT_EQ(ask("2").status, 200);
    environment.clock().advance(SMMapSettings::expirySeconds() + 1);
    reply = [this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        return CannedReply{200, png, "image/png"};
    };

    // An old tile is answered when the fetch times out; a tile never kept cannot be.
    const auto started = std::chrono::steady_clock::now();
    // The fetch gives up at the service's time limit and the expired tile is answered, long before
    // the server's 1500 ms sleep ends.
    EXPECT_EQ(ask("1").body, png);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1400));
    EXPECT_EQ(requests(), 3u);
    // The server is left alone now: kept tiles at once, others refused at once.
    EXPECT_EQ(ask("2").body, png);
    EXPECT_EQ(ask("6").status, 504);
    EXPECT_EQ(requests(), 3u);
    // Once the rest period has passed, the service asks the server again.
    environment.clock().advance(SMTileService::kRestAfterFailureSeconds + 1);
    reply = [this] { return CannedReply{200, png, "image/png"}; };
    EXPECT_EQ(ask("6").status, 200);
    EXPECT_EQ(requests(), 4u);
}

TEST_F(TileServiceTest, ADownServerLeavesTheMapToTheCache) {
    ASSERT_EQ(ask("1").status, 200);
    // Destroys the server, so later fetches cannot connect.
    server.reset();
    environment.clock().advance(SMMapSettings::expirySeconds() + 1);
    const auto kept = ask("1");
    EXPECT_EQ(kept.status, 200);
    EXPECT_EQ(kept.body, png);
    // A tile that was never kept has nothing to fall back on and gets 504.
    EXPECT_EQ(ask("2").status, 504);
}

TEST_F(TileServiceTest, BadAddressesAndZoomsOutsideTheSourceAreRefused) {
    struct Case {
        std::string source, zoom, x, y;
        int status;
    };
    // 400 marks a malformed address: anything but plain digits, an x or y past the 2³ = 8 tiles of
    // zoom 3, or an oversized zoom. 404 marks a well-formed address for something that does not
    // exist: zooms 0 and 17 lie outside the source's 1–16, and unknown or path-like source names
    // match no source.
    const std::vector<Case> cases = {
        {"local", "x", "1", "1", 400},        {"local", "3", "-1", "1", 400},
        {"local", "3", "1", "1e2", 400},      {"local", "3", "", "1", 400},
        {"local", "3", "8", "0", 400},        {"local", "3", "0", "8", 400},
        {"local", "12345678", "0", "0", 400}, {"local", "3", " 1", "1", 400},
        {"local", "0", "0", "0", 404},        {"local", "17", "0", "0", 404},
        {"nowhere", "3", "0", "0", 404},      {"../local", "3", "0", "0", 404},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(service->answer(test.source, test.zoom, test.x, test.y).status, test.status)
            << test.source << "/" << test.zoom << "/" << test.x << "/" << test.y;
    }
    // No case may reach the server.
    EXPECT_EQ(requests(), 0u);
    // At zoom 16 the last tile index is 2¹⁶ − 1 = 65535, which must be accepted and fetched.
    EXPECT_EQ(service->answer("local", "16", "65535", "65535").status, 200);
}

TEST_F(TileServiceTest, TheUiServerAnswersTileAddresses) {
    // Port 0 lets the system choose a free port, read back through ui.port(); the JSON handler
    // answers every message with ok.
    platform::ui::UiServer ui(environment.loop(), {"127.0.0.1", 0, {}, {}},
                              [](const nlohmann::json&) {
                                  return nlohmann::json{{"ok", true}};
                              });
    // The fixture keeps ownership of the service, so the shared pointer gets a deleter that does
    // nothing.
    installTileRoute(ui, std::shared_ptr<SMTileService>(service.get(), [](SMTileService*) {}));
    std::string error;
    ASSERT_TRUE(ui.start(error)) << error;
    httplib::Client client("127.0.0.1", ui.port());
    // The route takes source, zoom, x and y from the path and returns the service's status,
    // content type and body.
    const auto tile = client.Get("/tiles/local/3/2/5.png");
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->status, 200);
    EXPECT_EQ(tile->get_header_value("Content-Type"), "image/png");
    EXPECT_EQ(tile->body, png);
    // A non-numeric y comes back through the route as 400.
    const auto bad = client.Get("/tiles/local/3/2/five.png");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->status, 400);
    // A source's address template is the route's own path with the placeholders left in.
    EXPECT_EQ(tileAddressTemplate(*SMMapSettings::sourceNamed("local")),
              "/tiles/local/{z}/{x}/{y}.png");
}

}  // namespace
