/*
 * Serves the app's web page over HTTP. Every request first passes a Host check and, when listening
 * beyond loopback, a token check. /state and /events give the StateFeed's state and its
 * server-sent events; /action hands a JSON action to the run loop and waits for the handler's
 * answer; further routes serve images, vendor libraries, added GET routes and the web folder.
 * start installs the routes, so addGetRoute must be called before it, and publish is how state
 * reaches the feed.
 */
#include "platform/ui/ui_server.h"

#include <arpa/inet.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <future>
#include <map>
#include <sstream>

#include "platform/ascii_case.h"
#include "platform/crypto.h"
#include "platform/log.h"
#include "platform/ui/image_set.h"

namespace platform::ui {

namespace {

// The token is looked for in this header first, then in a "token" query parameter, then in the
// cookie.
constexpr const char* kTokenHeader = "X-Quenta-Token";
// The page's own files (scripts, styles, images) cannot carry the token in their addresses: a
// request that shows the token gets it back as a cookie that only this server's pages send.
constexpr const char* kTokenCookie = "quenta_token";
// Often enough that a closed tab is noticed, and its stream freed, within a few seconds.
constexpr auto kKeepAlive = std::chrono::seconds(5);
// How long an action request waits for the run loop's answer before reporting that the application
// is busy.
constexpr auto kActionTimeout = std::chrono::seconds(5);
// Threads for everything but the event streams: actions, files, state.
constexpr int kRequestThreads = 8;
// A photo of up to 15 MB, as base64 inside a JSON action.
constexpr std::size_t kMaxActionBytes = 24 * 1024 * 1024;

// The files of the npm libraries the page may load, by the name it asks for.
const std::map<std::string, std::string>& vendorFiles() {
    // Built once on first use. Only these names map to a path, so a request cannot name any other
    // file under node_modules.
    static const std::map<std::string, std::string> files = {
        {"morphdom.js", "morphdom/dist/morphdom-umd.js"},
        {"chart.js", "chart.js/dist/chart.umd.js"},
        {"leaflet.js", "leaflet/dist/leaflet.js"},
        {"leaflet.css", "leaflet/dist/leaflet.css"},
    };
    return files;
}

std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing or unreadable file gives nullopt, which the routes turn into a 404.
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::string contentTypeOf(const std::filesystem::path& path) {
    static const std::map<std::string, std::string> types = {
        {"svg", "image/svg+xml"}, {"png", "image/png"}, {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},   {"css", "text/css"},  {"js", "text/javascript"}};
    const auto extension = path.extension().string();
    // extension() includes the dot, which is dropped here; a name without an extension looks up ""
    // and, like any unknown or differently cased extension, gets application/octet-stream.
    const auto found = types.find(extension.empty() ? extension : extension.substr(1));
    return found == types.end() ? "application/octet-stream" : found->second;
}

// The host of a Host header value: "[::1]:8080" is "::1", "Example.org:80" is "example.org".
std::string hostOf(const std::string& header) {
    // A bracketed IPv6 host; a missing closing bracket gives "", which acceptsHost refuses.
    if (!header.empty() && header.front() == '[') {
        const auto close = header.find(']');
        return close == std::string::npos ? std::string()
                                          : platform::asciiLowercase(header.substr(1, close - 1));
    }
    // Without a colon, find gives npos and substr keeps the whole header.
    return platform::asciiLowercase(header.substr(0, header.find(':')));
}

bool isAddressLiteral(const std::string& host) {
    // Large enough for either address family.
    unsigned char buffer[sizeof(in6_addr)];
    return inet_pton(AF_INET, host.c_str(), buffer) == 1 ||
           inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

// The value of cookie `name` in a Cookie header, or "".
std::string cookieValue(const std::string& header, const std::string& name) {
    std::size_t start = 0;
    while (start < header.size()) {
        auto end = header.find(';', start);
        if (end == std::string::npos) end = header.size();
        auto pair = header.substr(start, end - start);
        pair.erase(0, pair.find_first_not_of(' '));
        // The prefix must be "name=", so a cookie such as "xquenta_token" does not match; only
        // leading spaces were stripped from the pair.
        if (pair.rfind(name + "=", 0) == 0) return pair.substr(name.size() + 1);
        start = end + 1;
    }
    return {};
}

void refuse(httplib::Response& response, int status, const std::string& why) {
    response.status = status;
    response.set_content(why + "\n", "text/plain");
}

std::string hex(const crypto::Bytes& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string text;
    for (auto byte : bytes) {
        // High nibble then low nibble, for example byte 0x3C gives "3c"; 16 random bytes give a
        // 32-character token.
        text += digits[byte >> 4];
        text += digits[byte & 0xF];
    }
    return text;
}

}  // namespace

UiServer::UiServer(RunLoop& loop, UiServerOptions options, ActionHandler handler)
    : loop_(loop),
      options_(std::move(options)),
      handler_(std::move(handler)),
      server_(std::make_unique<httplib::Server>()) {
    // A token is made and required only when the listening host is not a loopback name or address.
    requiresToken_ = !isLoopbackHost(options_.host);
    if (requiresToken_) token_ = hex(crypto::randomBytes(16));
}

UiServer::~UiServer() {
    stop();
}

bool UiServer::isLoopbackHost(const std::string& host) {
    // A textual check: "localhost", "::1" or anything starting with "127.".
    return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

bool UiServer::acceptsHost(const std::string& hostHeader) const {
    const auto host = hostOf(hostHeader);
    if (host.empty()) return false;
    if (isLoopbackHost(host) || host == platform::asciiLowercase(options_.host)) return true;
    // Listening on every address, the machine may be reached by any of its addresses. A name is
    // refused still: only a name can be re-pointed at this machine by someone else's DNS.
    const bool wildcard = options_.host == "0.0.0.0" || options_.host == "::";
    return wildcard && isAddressLiteral(host);
}

bool UiServer::authorized(const std::string& offered) const {
    if (!requiresToken_) return true;
    if (offered.size() != token_.size()) return false;
    // Every character is compared whatever the first mismatch, so the time taken does not depend
    // on how much of the token is right; only the length is checked early.
    unsigned char difference = 0;
    for (std::size_t i = 0; i < token_.size(); ++i)
        difference |= static_cast<unsigned char>(offered[i] ^ token_[i]);
    return difference == 0;
}

void UiServer::installRoutes() {
    server_->new_task_queue = [] {
        // Room for kMaxEventStreams long-waiting streams plus kRequestThreads more, so open
        // streams cannot occupy every thread.
        return new httplib::ThreadPool(kMaxEventStreams + kRequestThreads);
    };
    server_->set_keep_alive_timeout(2);
    server_->set_payload_max_length(kMaxActionBytes);
    server_->set_default_headers(
        {{"X-Content-Type-Options", "nosniff"}, {"Cache-Control", "no-cache"}});

    server_->set_pre_routing_handler(
        [this](const httplib::Request& request, httplib::Response& response) {
            // Host is checked before the token, so a request under a foreign name is refused even
            // with a valid token.
            if (!acceptsHost(request.get_header_value("Host"))) {
                refuse(response, 403, "this server answers only requests addressed to it");
                return httplib::Server::HandlerResponse::Handled;
            }
            std::string offered = request.get_header_value(kTokenHeader);
            if (offered.empty()) offered = request.get_param_value("token");
            if (offered.empty())
                offered = cookieValue(request.get_header_value("Cookie"), kTokenCookie);
            if (authorized(offered)) {
                // Only a token given in the address sets the cookie, so the page's later file
                // requests carry it without the token in their addresses.
                if (requiresToken_ && request.has_param("token")) {
                    response.set_header("Set-Cookie", std::string(kTokenCookie) + "=" + token_ +
                                                          "; Path=/; HttpOnly; SameSite=Strict");
                }
                // Unhandled lets the request go on to its route.
                return httplib::Server::HandlerResponse::Unhandled;
            }
            refuse(response, 403, "a valid access token is required");
            return httplib::Server::HandlerResponse::Handled;
        });

    server_->Get("/state", [this](const httplib::Request&, httplib::Response& response) {
        response.set_header("X-Quenta-Version", std::to_string(feed_.version()));
        response.set_content(feed_.stateText(), "application/json");
    });

    server_->Get("/events", [this](const httplib::Request&, httplib::Response& response) {
        // The counter is raised first and lowered again when over the limit; otherwise the release
        // callback lowers it when the stream ends.
        if (++openStreams_ > kMaxEventStreams) {
            --openStreams_;
            refuse(response, 503, "Quenta is open in too many tabs");
            return;
        }
        // Shared so the count survives between provider calls; starting at 0 makes the first event
        // the whole state as soon as any version exists.
        auto held = std::make_shared<std::uint64_t>(0);
        response.set_chunked_content_provider(
            "text/event-stream",
            [this, held](std::size_t, httplib::DataSink& sink) {
                const auto events = feed_.waitForEvents(*held, kKeepAlive);
                if (!events) {
                    // A closed feed ends the stream.
                    sink.done();
                    return true;
                }
                // On timeout an SSE comment is sent; a failed write returns false, which ends the
                // stream of a closed tab.
                const std::string message = events->empty() ? ": keep-alive\n\n" : *events;
                return sink.write(message.data(), message.size());
            },
            [this](bool) { --openStreams_; });
    });

    server_->Post("/action", [this](const httplib::Request& request, httplib::Response& response) {
        const auto type = platform::asciiLowercase(request.get_header_value("Content-Type"));
        // Only the media type before any parameters counts, so "application/json; charset=utf-8"
        // passes.
        if (type.substr(0, type.find(';')) != "application/json") {
            refuse(response, 415, "an action is sent as application/json");
            return;
        }
        const auto origin = request.get_header_value("Origin");
        if (!origin.empty() &&
            platform::asciiLowercase(origin) !=
                "http://" + platform::asciiLowercase(request.get_header_value("Host"))) {
            refuse(response, 403, "actions come only from Quenta's own page");
            return;
        }
        // Parsing with exceptions off yields a discarded value on bad input.
        auto action = nlohmann::json::parse(request.body, nullptr, false);
        if (action.is_discarded() || !action.is_object()) {
            response.status = 400;
            response.set_content(R"({"ok":false,"error":"the body is not a JSON object"})",
                                 "application/json");
            return;
        }
        // Shared with the posted task, which may run after this request has stopped waiting and
        // still needs a promise to fulfil.
        auto promise = std::make_shared<std::promise<nlohmann::json>>();
        auto answer = promise->get_future();
        loop_.post(
            [this, promise, action = std::move(action)] { promise->set_value(handler_(action)); });
        // On timeout the action may still run later on the loop; its answer is then dropped.
        if (answer.wait_for(kActionTimeout) != std::future_status::ready) {
            response.status = 503;
            response.set_content(R"({"ok":false,"error":"the application is busy"})",
                                 "application/json");
            return;
        }
        const auto result = answer.get();
        // Only an answer with "ok": true gives 200; a missing or false "ok" gives 409.
        response.status = result.value("ok", false) ? 200 : 409;
        response.set_content(dumpJson(result), "application/json");
    });

    installFileRoutes();
}

void UiServer::installFileRoutes() {
    server_->Get(R"(/images/([^/]+))",
                 [](const httplib::Request& request, httplib::Response& response) {
                     // The pattern keeps the name to one path segment.
                     const std::string name = request.matches[1];
                     const auto file = imageFile(name);
                     const auto content = file ? readFile(*file) : std::nullopt;
                     if (!content) {
                         log("ui server: no image named " + name);
                         refuse(response, 404, "no such image");
                         return;
                     }
                     response.set_content(*content, contentTypeOf(*file));
                 });

    server_->Get(
        R"(/vendor/([^/]+))", [this](const httplib::Request& request, httplib::Response& response) {
            const auto found = vendorFiles().find(request.matches[1]);
            const auto path = found == vendorFiles().end() ? std::filesystem::path()
                                                           : options_.nodeModules / found->second;
            const auto content = path.empty() ? std::nullopt : readFile(path);
            if (!content) {
                // Only a known library that is missing on disk is logged; an unknown name is
                // refused silently.
                if (!path.empty())
                    log("ui server: " + path.string() + " is missing; run scripts/setup");
                refuse(response, 404, "no such library");
                return;
            }
            response.set_content(*content, contentTypeOf(path));
        });

    // getRoutes_ is read only here, so routes added after start are never served.
    for (const auto& [pattern, handler] : getRoutes_) {
        server_->Get(pattern, [handler = handler](const httplib::Request& request,
                                                  httplib::Response& response) {
            // matches[0] is the whole path; only the capture groups go to the handler.
            std::vector<std::string> captures(request.matches.begin() + 1, request.matches.end());
            auto reply = handler(captures);
            response.status = reply.status;
            response.set_content(std::move(reply.body), reply.contentType);
        });
    }

    server_->set_file_extension_and_mimetype_mapping("webmanifest", "application/manifest+json");
    // A folder that cannot be mounted is logged, and the server runs on without it.
    if (!options_.webRoot.empty() && !server_->set_mount_point("/", options_.webRoot.string())) {
        log("ui server: the web folder " + options_.webRoot.string() + " cannot be served");
    }
}

void UiServer::addGetRoute(std::string pattern, GetHandler handler) {
    getRoutes_.emplace_back(std::move(pattern), std::move(handler));
}

bool UiServer::start(std::string& error) {
    installRoutes();
    // Port 0 lets the system choose a free port, which bind_to_any_port returns, or a value below
    // 1 on failure.
    if (options_.port == 0) {
        port_ = server_->bind_to_any_port(options_.host);
    } else {
        port_ = server_->bind_to_port(options_.host, options_.port) ? options_.port : -1;
    }
    if (port_ <= 0) {
        error = "cannot listen on " + options_.host + ":" + std::to_string(options_.port);
        return false;
    }
    // Shared with the thread, which may outlive this frame's wait only until the join.
    auto finished = std::make_shared<std::atomic<bool>>(false);
    thread_ = std::thread([this, finished] {
        server_->listen_after_bind();
        *finished = true;
    });
    // A stop that came before the server runs would be lost and leave the thread listening.
    while (!server_->is_running() && !*finished)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // listen returned before the server ever ran, so the thread is joined and start fails.
    if (*finished) {
        thread_.join();
        error = "the server on " + options_.host + ":" + std::to_string(port_) + " stopped at once";
        return false;
    }
    return true;
}

void UiServer::stop() {
    // Closing the feed first wakes every stream waiting in waitForEvents, so their threads end
    // without waiting out kKeepAlive.
    feed_.close();
    server_->stop();
    // The check lets stop run twice, for example explicitly and again from the destructor.
    if (thread_.joinable()) thread_.join();
}

std::string UiServer::url() const {
    // A colon marks an IPv6 literal, which a URL must put in brackets.
    const bool v6 = options_.host.find(':') != std::string::npos;
    std::string url = "http://" + (v6 ? "[" + options_.host + "]" : options_.host) + ":" +
                      std::to_string(port_) + "/";
    if (requiresToken_) url += "?token=" + token_;
    return url;
}

void UiServer::publish(nlohmann::json state) {
    // The result is ignored; a state equal to the newest produces no event.
    feed_.publish(std::move(state));
}

}  // namespace platform::ui
