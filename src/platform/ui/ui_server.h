#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/run_loop.h"
#include "platform/ui/state_feed.h"

namespace httplib {
class Server;
}

namespace platform::ui {

struct UiServerOptions {
    std::string host = "127.0.0.1";
    int port = 8080;  // 0 picks a free port
    std::filesystem::path webRoot;
    std::filesystem::path nodeModules;  // where the page's npm libraries are
};

// The HTTP server the browser talks to (docs/ui-protocol.md): it serves the renderer's files, the
// image set and the page's npm libraries, pushes every published screen state to `GET /events` as
// server-sent events (patches from the version a page holds), and hands each `POST /action` to
// `handler` on the run loop, answering with what the handler returns.
//
// It listens on 127.0.0.1 by default and answers only requests addressed to the listen address
// or a loopback name, so that a web site re-pointing its own name at this machine gets nothing.
// Actions must be JSON and, from a browser, come from the server's own origin. On any other
// address every request must carry the per-launch token (query `token=` or header
// "X-Quenta-Token"); without it the answer is 403. At most kMaxEventStreams event streams are
// open at once, so that open tabs always leave threads for the actions.
//
// The server runs its own threads; `publish` is called from one thread (the program's main
// thread); the handler runs only on the loop's thread. Destroying the server stops it and waits
// for its threads.
class UiServer {
  public:
    using ActionHandler = std::function<nlohmann::json(const nlohmann::json& action)>;
    struct Reply {
        int status = 200;
        std::string contentType;
        std::string body;
    };
    // Takes the parts of the path the route's pattern captured.
    using GetHandler = std::function<Reply(const std::vector<std::string>& captures)>;
    static constexpr int kMaxEventStreams = 4;

    UiServer(RunLoop& loop, UiServerOptions options, ActionHandler handler);
    ~UiServer();
    UiServer(const UiServer&) = delete;
    UiServer& operator=(const UiServer&) = delete;

    // Serves GET requests whose whole path matches the regular expression `pattern` with
    // `handler`, behind the same host and token checks as every other request. Call before
    // `start`. The handler runs on the server's threads, several at once.
    void addGetRoute(std::string pattern, GetHandler handler);

    // Binds and starts serving. Returns false with the reason when the address cannot be used.
    bool start(std::string& error);
    void stop();

    int port() const { return port_; }
    bool requiresToken() const { return requiresToken_; }
    const std::string& token() const { return token_; }
    // The address to open in a browser, with the token when one is needed.
    std::string url() const;

    // Makes `state` the newest version for every page; an unchanged state sends nothing.
    void publish(nlohmann::json state);
    const StateFeed& feed() const { return feed_; }

    static bool isLoopbackHost(const std::string& host);
    // Whether a request whose Host header is `hostHeader` is addressed to this server.
    bool acceptsHost(const std::string& hostHeader) const;

  private:
    bool authorized(const std::string& offered) const;
    void installRoutes();
    void installFileRoutes();

    RunLoop& loop_;
    UiServerOptions options_;
    ActionHandler handler_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    bool requiresToken_ = false;
    std::string token_;
    StateFeed feed_;
    std::atomic<int> openStreams_ = 0;
    std::vector<std::pair<std::string, GetHandler>> getRoutes_;
};

}  // namespace platform::ui
