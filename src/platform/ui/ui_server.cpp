#include "platform/ui/ui_server.h"

#include <httplib.h>

#include <chrono>
#include <future>

#include "platform/crypto.h"
#include "platform/log.h"

namespace platform::ui {

namespace {

constexpr const char* kTokenHeader = "X-Quenta-Token";
constexpr auto kKeepAlive = std::chrono::seconds(15);
constexpr auto kActionTimeout = std::chrono::seconds(5);

std::string hex(const crypto::Bytes& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string text;
    for (auto byte : bytes) {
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
    requiresToken_ = !isLoopbackHost(options_.host);
    if (requiresToken_) token_ = hex(crypto::randomBytes(16));
}

UiServer::~UiServer() {
    stop();
}

bool UiServer::isLoopbackHost(const std::string& host) {
    return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

bool UiServer::authorized(const std::string& offered) const {
    if (!requiresToken_) return true;
    if (offered.size() != token_.size()) return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < token_.size(); ++i)
        difference |= static_cast<unsigned char>(offered[i] ^ token_[i]);
    return difference == 0;
}

void UiServer::installRoutes() {
    server_->set_pre_routing_handler(
        [this](const httplib::Request& request, httplib::Response& response) {
            std::string offered = request.get_header_value(kTokenHeader);
            if (offered.empty()) offered = request.get_param_value("token");
            if (authorized(offered)) return httplib::Server::HandlerResponse::Unhandled;
            response.status = 403;
            response.set_content("a valid access token is required\n", "text/plain");
            return httplib::Server::HandlerResponse::Handled;
        });

    server_->Get("/state", [this](const httplib::Request&, httplib::Response& response) {
        std::lock_guard lock(mutex_);
        response.set_content(stateText_, "application/json");
    });

    server_->Get("/events", [this](const httplib::Request&, httplib::Response& response) {
        response.set_header("Cache-Control", "no-cache");
        auto sent = std::make_shared<std::uint64_t>(0);
        response.set_chunked_content_provider(
            "text/event-stream", [this, sent](std::size_t, httplib::DataSink& sink) {
                std::string message;
                {
                    std::unique_lock lock(mutex_);
                    changed_.wait_for(lock, kKeepAlive,
                                      [&] { return stopping_ || stateVersion_ != *sent; });
                    if (stopping_) {
                        sink.done();
                        return true;
                    }
                    if (stateVersion_ != *sent) {
                        *sent = stateVersion_;
                        message = "data: " + stateText_ + "\n\n";
                    } else {
                        message = ": keep-alive\n\n";
                    }
                }
                return sink.write(message.data(), message.size());
            });
    });

    server_->Post("/action", [this](const httplib::Request& request, httplib::Response& response) {
        auto action = nlohmann::json::parse(request.body, nullptr, false);
        if (action.is_discarded() || !action.is_object()) {
            response.status = 400;
            response.set_content(R"({"ok":false,"error":"the body is not a JSON object"})",
                                 "application/json");
            return;
        }
        auto promise = std::make_shared<std::promise<nlohmann::json>>();
        auto answer = promise->get_future();
        loop_.post(
            [this, promise, action = std::move(action)] { promise->set_value(handler_(action)); });
        if (answer.wait_for(kActionTimeout) != std::future_status::ready) {
            response.status = 503;
            response.set_content(R"({"ok":false,"error":"the application is busy"})",
                                 "application/json");
            return;
        }
        const auto result = answer.get();
        response.status = result.value("ok", false) ? 200 : 409;
        response.set_content(result.dump(), "application/json");
    });

    if (!options_.webRoot.empty() && !server_->set_mount_point("/", options_.webRoot.string())) {
        log("ui server: the web folder " + options_.webRoot.string() + " cannot be served");
    }
}

bool UiServer::start(std::string& error) {
    installRoutes();
    if (options_.port == 0) {
        port_ = server_->bind_to_any_port(options_.host);
    } else {
        port_ = server_->bind_to_port(options_.host, options_.port) ? options_.port : -1;
    }
    if (port_ <= 0) {
        error = "cannot listen on " + options_.host + ":" + std::to_string(options_.port);
        return false;
    }
    auto finished = std::make_shared<std::atomic<bool>>(false);
    thread_ = std::thread([this, finished] {
        server_->listen_after_bind();
        *finished = true;
    });
    // A stop that came before the server runs would be lost and leave the thread listening.
    while (!server_->is_running() && !*finished)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (*finished) {
        thread_.join();
        error = "the server on " + options_.host + ":" + std::to_string(port_) + " stopped at once";
        return false;
    }
    return true;
}

void UiServer::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

std::string UiServer::url() const {
    const bool v6 = options_.host.find(':') != std::string::npos;
    std::string url = "http://" + (v6 ? "[" + options_.host + "]" : options_.host) + ":" +
                      std::to_string(port_) + "/";
    if (requiresToken_) url += "?token=" + token_;
    return url;
}

void UiServer::publish(nlohmann::json state) {
    {
        std::lock_guard lock(mutex_);
        stateText_ = state.dump();
        ++stateVersion_;
    }
    changed_.notify_all();
}

}  // namespace platform::ui
