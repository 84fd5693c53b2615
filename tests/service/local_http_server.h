#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/run_loop.h"

namespace testing_support {

// What a local server received.
struct ReceivedRequest {
    std::string method;
    std::string path;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // Decoded; a form POST has the form's items here too.
    std::vector<std::pair<std::string, std::string>> queryItems;

    std::string header(const std::string& name) const;
};

struct CannedReply {
    int status = 200;
    std::string body;
    std::string contentType = "text/xml; charset=utf-8";
    std::vector<std::pair<std::string, std::string>> headers;
};

// An HTTP server on 127.0.0.1 on a free port, answering each request with what `respond`
// returns. Runs on its own thread from construction to destruction.
class LocalHttpServer {
  public:
    using Responder = std::function<CannedReply(const ReceivedRequest&)>;

    enum class Transport { Plain, TlsWithSelfSignedCertificate };

    explicit LocalHttpServer(Responder respond, Transport transport = Transport::Plain);
    ~LocalHttpServer();

    std::string url(const std::string& path = "/") const;
    int port() const { return port_; }
    std::vector<ReceivedRequest> received() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
    std::string scheme_ = "http";
};

// A server that accepts connections on 127.0.0.1, reads the request and closes the connection
// without answering.
class ClosingServer {
  public:
    ClosingServer();
    ~ClosingServer();
    std::string url() const;
    int port() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Drives `loop` until `done` holds or `seconds` of real time have passed; returns `done()`.
bool pumpUntil(platform::ManualRunLoop& loop, const std::function<bool()>& done,
               double seconds = 10.0);

// The text of a fixture file under tests/fixtures.
std::string fixture(const std::string& relativePath);

}  // namespace testing_support
