#pragma once

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "platform/run_loop.h"

namespace httplib {
class Server;
}

namespace platform::ui {

struct UiServerOptions {
    std::string host = "127.0.0.1";
    int port = 8080;  // 0 picks a free port
    std::filesystem::path webRoot;
};

// The HTTP server the browser talks to (docs/ui-protocol.md): it serves the renderer's files,
// pushes every published screen state to `GET /events` as server-sent events, and hands each
// `POST /action` to `handler` on the run loop, answering with what the handler returns.
//
// It listens on 127.0.0.1 by default. On any other address every request must carry the
// per-launch token (query `token=` or header "X-Quenta-Token"); without it the answer is 403.
// The server runs its own threads; `publish` may be called from any thread; the handler runs
// only on the loop's thread. Destroying the server stops it and waits for its threads.
class UiServer {
  public:
    using ActionHandler = std::function<nlohmann::json(const nlohmann::json& action)>;

    UiServer(RunLoop& loop, UiServerOptions options, ActionHandler handler);
    ~UiServer();
    UiServer(const UiServer&) = delete;
    UiServer& operator=(const UiServer&) = delete;

    // Binds and starts serving. Returns false with the reason when the address cannot be used.
    bool start(std::string& error);
    void stop();

    int port() const { return port_; }
    bool requiresToken() const { return requiresToken_; }
    const std::string& token() const { return token_; }
    // The address to open in a browser, with the token when one is needed.
    std::string url() const;

    void publish(nlohmann::json state);

    static bool isLoopbackHost(const std::string& host);

  private:
    bool authorized(const std::string& offered) const;
    void installRoutes();

    RunLoop& loop_;
    UiServerOptions options_;
    ActionHandler handler_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    bool requiresToken_ = false;
    std::string token_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::string stateText_ = "{}";
    std::uint64_t stateVersion_ = 0;
    bool stopping_ = false;
};

}  // namespace platform::ui
