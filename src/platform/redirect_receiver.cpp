/*
 * Serves the sign-in redirect with cpp-httplib on a thread of its own and passes the answer to the
 * run loop; the state sits in Impl so the handler and the posted tasks can reach it by pointer.
 */
#include "platform/redirect_receiver.h"

#include <httplib.h>

#include <atomic>
#include <thread>

namespace platform {

struct RedirectReceiver::Impl {
    std::shared_ptr<RunLoop> loop;
    std::string path;
    std::string pageText;
    Received received;
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::atomic<bool> answered = false;
    // Shared with the tasks posted to the loop, which may outlive the receiver.
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);
};

RedirectReceiver::RedirectReceiver(std::shared_ptr<RunLoop> loop, std::string path,
                                   std::string pageText, Received received)
    : impl_(std::make_unique<Impl>()) {
    impl_->loop = std::move(loop);
    impl_->path = std::move(path);
    impl_->pageText = std::move(pageText);
    impl_->received = std::move(received);
}

RedirectReceiver::~RedirectReceiver() {
    // Cleared first, so tasks already posted to the loop return without touching the receiver; the
    // listener thread is joined only if start got as far as creating it.
    impl_->alive->store(false);
    if (impl_->thread.joinable()) {
        impl_->server.stop();
        impl_->thread.join();
    }
}

bool RedirectReceiver::start(std::string& error) {
    auto* impl = impl_.get();
    impl->server.Get(
        impl->path, [impl](const httplib::Request& request, httplib::Response& response) {
            // The atomic exchange lets exactly one request through even when the server handles
            // requests on several threads; every later one gets 404.
            if (impl->answered.exchange(true)) {
                response.status = 404;
                return;
            }
            QueryItems items;
            for (const auto& [name, value] : request.params) items.emplace_back(name, value);
            impl->loop->post([alive = impl->alive, impl, items = std::move(items)]() mutable {
                if (!alive->load()) return;
                // A copy: the callback may well end the receiver.
                const auto received = impl->received;
                received(std::move(items));
            });
            response.set_content(impl->pageText, "text/plain; charset=utf-8");
        });
    // The chosen port comes back, or a value not above zero when binding fails; the listener
    // thread starts only after a successful bind.
    impl->port = impl->server.bind_to_any_port("127.0.0.1");
    if (impl->port <= 0) {
        error = "cannot listen on 127.0.0.1 for the sign-in's answer";
        return false;
    }
    impl->thread = std::thread([impl] { impl->server.listen_after_bind(); });
    return true;
}

std::string RedirectReceiver::redirectUri() const {
    return "http://127.0.0.1:" + std::to_string(impl_->port) + impl_->path;
}

}  // namespace platform
