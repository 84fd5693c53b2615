#include "local_http_server.h"

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include "test_paths.h"

namespace testing_support {

// Names are compared case-insensitively and the first match wins. A missing header and an empty
// one both give an empty string.
std::string ReceivedRequest::header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
    }
    return {};
}

struct LocalHttpServer::Impl {
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    mutable std::mutex mutex;
    std::vector<ReceivedRequest> received;
};

LocalHttpServer::LocalHttpServer(Responder respond, Transport transport)
    : impl_(std::make_unique<Impl>()) {
    // TLS takes its certificate and key from the fixtures directory and switches url to https.
    if (transport == Transport::TlsWithSelfSignedCertificate) {
        const std::string directory = std::string(QUENTA_TEST_FIXTURES) + "/service/";
        impl_->server = std::make_unique<httplib::SSLServer>(
            (directory + "selfsigned.crt").c_str(), (directory + "selfsigned.key").c_str());
        scheme_ = "https";
    } else {
        impl_->server = std::make_unique<httplib::Server>();
    }
    // The request is stored before respond runs. A responder that blocks, like SilentServer's,
    // therefore still shows its request in received().
    auto handler = [this, respond](const httplib::Request& request, httplib::Response& response) {
        ReceivedRequest copy{request.method, request.path, {}, request.body};
        for (const auto& [key, value] : request.headers) copy.headers.emplace_back(key, value);
        // params carries the decoded query items and, for a form POST, the form's items.
        for (const auto& [key, value] : request.params) copy.queryItems.emplace_back(key, value);
        {
            std::lock_guard lock(impl_->mutex);
            impl_->received.push_back(copy);
        }
        const CannedReply reply = respond(copy);
        response.status = reply.status;
        for (const auto& [key, value] : reply.headers) response.set_header(key, value);
        response.set_content(reply.body, reply.contentType);
    };
    // The pattern matches every path, and both GET and POST share one handler.
    impl_->server->Post(".*", handler);
    impl_->server->Get(".*", handler);
    // Returns the chosen port, or a non-positive value on failure.
    port_ = impl_->server->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("cannot listen on 127.0.0.1");
    // listen_after_bind runs the accept loop on the thread. The constructor then waits in 1 ms
    // steps until the server reports it is running, so it is serving before the constructor
    // returns.
    impl_->thread = std::thread([this] { impl_->server->listen_after_bind(); });
    while (!impl_->server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// join waits for the serving thread to finish. A responder still blocked at this point would keep
// it waiting, which is why SilentServer releases first.
LocalHttpServer::~LocalHttpServer() {
    impl_->server->stop();
    impl_->thread.join();
}

std::string LocalHttpServer::url(const std::string& path) const {
    return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<ReceivedRequest> LocalHttpServer::received() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->received;
}

struct ClosingServer::Impl {
    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping = false;
    std::thread thread;
};

ClosingServer::ClosingServer() : impl_(std::make_unique<Impl>()) {
    impl_->listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // address is zeroed, so port 0 lets the kernel pick a free port, which getsockname reads back.
    socklen_t length = sizeof address;
    if (::bind(impl_->listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(impl_->listener, 4) != 0 ||
        ::getsockname(impl_->listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    impl_->port = ntohs(address.sin_port);
    // Captures the Impl pointer, not this. The destructor joins before impl_ is freed, so the
    // pointer outlives the thread.
    impl_->thread = std::thread([impl = impl_.get()] {
        while (!impl->stopping) {
            // Once the destructor shuts the listener down, accept fails and the thread returns.
            const int connection = ::accept(impl->listener, nullptr, nullptr);
            if (connection < 0) return;
            // One read of up to 4096 bytes, with its result ignored. Closing then leaves the
            // client with a connection that ended without any response.
            char buffer[4096];
            (void)::recv(connection, buffer, sizeof buffer, 0);
            ::close(connection);
        }
    });
}

// stopping is set before the listener is shut down, so the loop ends whether accept fails or
// returns a last connection.
ClosingServer::~ClosingServer() {
    impl_->stopping = true;
    ::shutdown(impl_->listener, SHUT_RDWR);
    ::close(impl_->listener);
    impl_->thread.join();
}

int ClosingServer::port() const {
    return impl_->port;
}

// The path is fixed to /service.asmx; only the port varies.
std::string ClosingServer::url() const {
    return "http://127.0.0.1:" + std::to_string(impl_->port) + "/service.asmx";
}

// The condition is rechecked after each drain to skip the sleep once it holds. With zero or
// negative seconds the loop never runs and only done() is returned.
bool pumpUntil(platform::ManualRunLoop& loop, const std::function<bool()>& done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        loop.runUntilIdle();
        if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

// Binary mode keeps the bytes unchanged. A missing file throws with the relative path in the
// message.
std::string fixture(const std::string& relativePath) {
    std::ifstream in(std::string(QUENTA_TEST_FIXTURES) + "/" + relativePath, std::ios::binary);
    if (!in) throw std::runtime_error("missing fixture " + relativePath);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace testing_support
