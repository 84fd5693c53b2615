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

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    HttpHeaders headers;
    std::string body;           // sent when not empty
    double timeoutSeconds = 0;  // 0: no limit of our own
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

    // Runs the exchange on the client's own worker thread and hands the result to `completion`
    // on the thread that drives `loop`.
    virtual std::shared_ptr<HttpExchange> start(HttpRequest request, std::shared_ptr<RunLoop> loop,
                                                Completion completion) = 0;
    // Runs the exchange on the calling thread and returns when it has ended.
    virtual HttpResult perform(const HttpRequest& request) = 0;
};

// The client over libcurl. Exchanges started with `start` run one after the other on one worker
// thread, created at the first one; destroying the client cancels what is left and joins it.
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
