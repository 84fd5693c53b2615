#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/error.h"
#include "platform/run_loop.h"

namespace platform {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// Where transport failures come from; the code is the transfer library's own.
inline constexpr const char* kHttpErrorDomain = "platform.http";

struct HttpCredentials {
    std::string username;
    std::string password;
};

inline constexpr double kDefaultHttpConnectTimeoutSeconds = 30;
inline constexpr double kDefaultHttpStallTimeoutSeconds = 60;

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    HttpHeaders headers;
    std::string body;           // sent when not empty
    double timeoutSeconds = 0;  // for the whole exchange; 0: no limit of its own
    // A connection not made within this time, or a reply that stalls (under one byte a second,
    // waiting for its first byte included) for this long, ends the exchange with a time-out error.
    // Empty: the defaults above. Positive seconds; the stall limit counts whole seconds.
    std::optional<double> connectTimeoutSeconds;
    std::optional<double> stallTimeoutSeconds;
    // Who started the exchange, for the order of results (see `HttpClient::start`); empty: nobody
    // in particular.
    std::string caller;
    // Given only in answer to the server's challenge; a second challenge ends the exchange
    // with `authenticationRejected`.
    std::optional<HttpCredentials> challengeCredentials;
    // Sent with the first request as HTTP basic authentication.
    std::optional<HttpCredentials> basicCredentials;
};

struct HttpResult {
    long status = 0;  // of the last response; 0 when none came
    HttpHeaders headers;
    std::string body;  // of the last response, already gunzipped
    // The server asked for credentials again after the challenge had been answered.
    bool authenticationRejected = false;
    std::optional<Error>
        error;  // the exchange failed in transport (no route, reset, TLS, time-out)

    std::optional<std::string> header(const std::string& name) const;
};

// A running exchange. `cancel()` stops it; its completion is then never called.
class HttpExchange {
  public:
    // Returns whether the exchange was still running.
    bool cancel() { return !finished_.exchange(true); }
    bool isFinished() const { return finished_; }

  private:
    friend class CurlHttpClient;
    std::atomic<bool> finished_ = false;
};

// HTTP(S) exchanges. Server certificates are always checked. Bodies come back decoded when the
// server gzips them. Any thread may start an exchange.
class HttpClient {
  public:
    using Completion = std::function<void(HttpResult)>;
    virtual ~HttpClient() = default;

    // Runs the exchange beside the others on the client's own worker thread and hands the result
    // to `completion` on the thread that drives `loop`. Results of exchanges with the same
    // non-empty `caller` are handed back in the order the exchanges were started: one that ends
    // early waits for those of its caller started before it. Exchanges of other callers, or with
    // no caller, never wait for each other. A cancelled exchange holds back nothing.
    virtual std::shared_ptr<HttpExchange> start(HttpRequest request, std::shared_ptr<RunLoop> loop,
                                                Completion completion) = 0;
    // Runs the exchange on the calling thread and returns when it has ended; `caller` plays no
    // part.
    virtual HttpResult perform(const HttpRequest& request) = 0;
};

// The client over libcurl. Exchanges started with `start` run side by side on one worker thread,
// created at the first one; destroying the client cancels what is left and joins it.
class CurlHttpClient final : public HttpClient {
  public:
    CurlHttpClient();
    ~CurlHttpClient() override;

    std::shared_ptr<HttpExchange> start(HttpRequest request, std::shared_ptr<RunLoop> loop,
                                        Completion completion) override;
    HttpResult perform(const HttpRequest& request) override;

  private:
    struct Job;
    struct Worker;
    std::unique_ptr<Worker> worker_;
};

}  // namespace platform
