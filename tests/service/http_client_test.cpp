/*
 * Tests how the HTTP client runs several exchanges at once against local servers. One is a prompt
 * server that echoes the request path, one is a SilentServer that holds each request until
 * released, and one is a listener that never completes a connection. Each exchange is started on
 * the test environment's run loop. Its completion callback stores the result by name and appends
 * the name to order, and pumpUntil drives the loop until a named result appears. The cases check
 * that a stalled server delays no one else, that one caller's results arrive in start order, that
 * cancelling or destroying the client suppresses callbacks, and that per-request limits end
 * exchanges with a curl timeout.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <thread>

#include "local_http_server.h"
#include "platform/http_client.h"
#include "platform/test_environment.h"

using testing_support::CannedReply;
using testing_support::LocalHttpServer;
using testing_support::pumpUntil;
using testing_support::ReceivedRequest;

namespace {

// A server that takes every request and keeps it unanswered until the test lets it go.
class SilentServer {
  public:
    // The responder runs on the server's thread and blocks there until release, so the client has
    // a connection whose reply does not come.
    SilentServer()
        : server_([this](const ReceivedRequest&) {
              std::unique_lock lock(mutex_);
              // The predicate covers spurious wakeups and a release that happens before the wait
              // starts.
              wake_.wait(lock, [this] { return released_; });
              return CannedReply{200, "late"};
          }) {}
    // Releasing before server_ is destroyed lets a blocked handler return, so the server's
    // destructor can stop and join its thread instead of waiting forever.
    ~SilentServer() { release(); }
    void release() {
        {
            std::lock_guard lock(mutex_);
            // The flag is set under the lock, so a handler cannot miss it between testing the
            // predicate and going to sleep.
            released_ = true;
        }
        wake_.notify_all();
    }
    std::string url() const { return server_.url("/silent"); }

  private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool released_ = false;
    LocalHttpServer server_;
};

// A listener on 127.0.0.1 whose queue of connections is full, so that a further connection is
// never made: the kernel drops its attempts instead of refusing them.
class UnacceptingListener {
  public:
    UnacceptingListener() {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        socklen_t length = sizeof address;
        // address has port 0, so bind lets the kernel pick a free port, which getsockname reads
        // back. A backlog of 0 asks for the smallest accept queue.
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            listen(listener_, 0) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("cannot listen on 127.0.0.1");
        port_ = ntohs(address.sin_port);
        // The fillers are never accepted and are meant to occupy the queue. They are non-blocking
        // so construction does not wait on connects that may stay pending, and their results are
        // ignored.
        for (int& filler : fillers_) {
            filler = socket(AF_INET, SOCK_STREAM, 0);
            fcntl(filler, F_SETFL, O_NONBLOCK);
            connect(filler, reinterpret_cast<sockaddr*>(&address), length);
        }
    }
    // Closing the fillers before the listener releases every socket this object opened.
    ~UnacceptingListener() {
        for (const int filler : fillers_) close(filler);
        close(listener_);
    }
    UnacceptingListener(const UnacceptingListener&) = delete;
    UnacceptingListener& operator=(const UnacceptingListener&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

  private:
    int listener_ = -1;
    int fillers_[3] = {-1, -1, -1};
    int port_ = 0;
};

class SideBySideExchangesTest : public ::testing::Test {
  protected:
    platform::HttpRequest get(const std::string& url) {
        platform::HttpRequest request;
        request.url = url;
        return request;
    }
    // Starts `request` and records its result under `name` when it comes.
    std::shared_ptr<platform::HttpExchange> start(platform::HttpRequest request,
                                                  const std::string& name) {
        // The callback captures this and name, and completions are delivered through the
        // environment's run loop, so results and order change only while the test drives that
        // loop.
        return client->start(std::move(request), environment.environment().runLoop,
                             [this, name](platform::HttpResult result) {
                                 order.push_back(name);
                                 results[name] = std::move(result);
                             });
    }
    // Returns false if the named result has not arrived within the given seconds, ten by default.
    bool pumpUntilResult(const std::string& name, double seconds = 10) {
        return pumpUntil(
            environment.loop(), [&] { return results.count(name) > 0; }, seconds);
    }

    platform::TestEnvironment environment;
    // Echoes the request path as the body, so each result can be matched to the URL it came from.
    LocalHttpServer prompt{[](const ReceivedRequest& r) { return CannedReply{200, r.path}; }};
    std::unique_ptr<platform::HttpClient> client = std::make_unique<platform::CurlHttpClient>();
    std::map<std::string, platform::HttpResult> results;
    std::vector<std::string> order;
};

struct TwoCallers {
    std::string silentCaller;
    std::string promptCaller;
};

class CallersTest : public SideBySideExchangesTest,
                    public ::testing::WithParamInterface<TwoCallers> {};

TEST_P(CallersTest, AServerThatNeverAnswersHoldsBackNoOtherCallerAndTimesOut) {
    SilentServer silent;
    auto stalled = get(silent.url());
    stalled.caller = GetParam().silentCaller;
    // A one-second stall limit ends the silent exchange. The prompt exchange must finish before
    // that, whichever callers the two carry.
    stalled.stallTimeoutSeconds = 1;
    start(stalled, "silent");
    auto atOnce = get(prompt.url("/at-once"));
    atOnce.caller = GetParam().promptCaller;
    start(atOnce, "prompt");

    ASSERT_TRUE(pumpUntilResult("prompt"));
    EXPECT_EQ(results["prompt"].body, "/at-once");
    // Confirms the prompt result arrived while the silent exchange was still outstanding, not
    // after it timed out.
    EXPECT_EQ(results.count("silent"), 0u) << "the silent server is still being waited for";

    ASSERT_TRUE(pumpUntilResult("silent"));
    const auto& error = results["silent"].error;
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->domain, platform::kHttpErrorDomain);
    EXPECT_EQ(error->code, CURLE_OPERATION_TIMEDOUT);
    EXPECT_EQ(results["silent"].body, "");
}

// Covers no caller on either side, two different callers, and a caller named on only one side.
INSTANTIATE_TEST_SUITE_P(Callers, CallersTest,
                         ::testing::Values(TwoCallers{"", ""}, TwoCallers{"uploads", "sign-in"},
                                           TwoCallers{"uploads", ""}, TwoCallers{"", "uploads"}));

TEST_F(SideBySideExchangesTest, OneCallerGetsItsResultsInTheOrderItStartedThem) {
    SilentServer late;
    auto first = get(late.url());
    first.caller = "uploads";
    start(first, "first");
    auto second = get(prompt.url("/second"));
    second.caller = "uploads";
    start(second, "second");

    // Waits until the prompt server has the second request, which shows both exchanges were in
    // flight before the first is answered.
    ASSERT_TRUE(pumpUntil(environment.loop(), [&] { return !prompt.received().empty(); }));
    // Time for the prompt reply to come back; it must still wait for the first.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // Runs any completions already queued. None may run, because this caller's first exchange is
    // still outstanding.
    environment.loop().runUntilIdle();
    EXPECT_TRUE(order.empty());

    // Once the first reply arrives, both results are delivered, the first one first.
    late.release();
    ASSERT_TRUE(pumpUntilResult("second"));
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(results["first"].body, "late");
    EXPECT_EQ(results["second"].body, "/second");
}

TEST_F(SideBySideExchangesTest, ACancelledExchangeHoldsBackNoLaterOneOfItsCaller) {
    SilentServer silent;
    auto first = get(silent.url());
    first.caller = "uploads";
    auto cancelled = start(first, "cancelled");
    auto second = get(prompt.url("/second"));
    second.caller = "uploads";
    start(second, "second");
    // Cancelled only after the second exchange was started behind it. The second must still be
    // delivered, although the earlier exchange of the same caller never completes.
    cancelled->cancel();

    ASSERT_TRUE(pumpUntilResult("second"));
    EXPECT_EQ(order, std::vector<std::string>{"second"});
}

struct LimitCase {
    const char* name;
    // True tests connectTimeoutSeconds against the unaccepting listener; false tests
    // stallTimeoutSeconds against the silent server.
    bool connectLimit;  // else the stall limit
};

class ShorterLimitTest : public SideBySideExchangesTest,
                         public ::testing::WithParamInterface<LimitCase> {};

TEST_P(ShorterLimitTest, EndsTheExchangeWhileOneOnTheDefaultsStillWaits) {
    SilentServer silent;
    UnacceptingListener unaccepting;
    // Both exchanges go to the same URL and only one carries a shorter limit. The one on the
    // defaults must still be pending when the limited one times out; in the connect case curl
    // reports that timeout with the same code.
    const std::string url = GetParam().connectLimit ? unaccepting.url() : silent.url();
    start(get(url), "defaults");
    auto limited = get(url);
    if (GetParam().connectLimit) {
        limited.connectTimeoutSeconds = 0.5;
    } else {
        limited.stallTimeoutSeconds = 1;
    }
    start(limited, "limited");

    ASSERT_TRUE(pumpUntilResult("limited"));
    ASSERT_TRUE(results["limited"].error.has_value());
    EXPECT_EQ(results["limited"].error->code, CURLE_OPERATION_TIMEDOUT);
    EXPECT_EQ(results.count("defaults"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Limits, ShorterLimitTest,
                         ::testing::Values(LimitCase{"connect", true}, LimitCase{"stall", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SideBySideExchangesTest, ACancelledExchangeNeverCompletesAndTheOthersGoOn) {
    SilentServer silent;
    auto cancelled = start(get(silent.url()), "cancelled");
    start(get(prompt.url("/after")), "after");

    EXPECT_TRUE(cancelled->cancel());
    // The second cancel returns false, so only the first call reports that it stopped the
    // exchange.
    EXPECT_FALSE(cancelled->cancel()) << "only the first cancel stops it";

    ASSERT_TRUE(pumpUntilResult("after"));
    // Released only after the other result arrived. The sleep gives the late reply time to reach
    // the client, so a wrongly delivered callback would show up in order.
    silent.release();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    environment.loop().runUntilIdle();
    EXPECT_EQ(order, std::vector<std::string>{"after"});
}

TEST_F(SideBySideExchangesTest, DestroyingTheClientDropsEveryCompletionStillDue) {
    SilentServer silent;
    start(get(silent.url()), "running");
    start(get(prompt.url("/answered")), "answered");
    // Let the prompt answer reach the loop's queue without running it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Reset while one completion is queued and one exchange is still running. After the silent
    // server answers and the loop is drained, neither callback may have run.
    client.reset();
    silent.release();
    environment.loop().runUntilIdle();
    EXPECT_TRUE(order.empty());
}

TEST_F(SideBySideExchangesTest, TheBlockingFormKeepsItsLimitsToo) {
    SilentServer silent;
    auto stalled = get(silent.url());
    // timeoutSeconds bounds the blocking perform call, which returns its result directly rather
    // than through the loop.
    stalled.timeoutSeconds = 1;
    const auto result = client->perform(stalled);
    ASSERT_TRUE(result.error.has_value());
    EXPECT_EQ(result.error->code, CURLE_OPERATION_TIMEDOUT);
    // The same client still serves a later request after a timed-out blocking call.
    EXPECT_EQ(client->perform(get(prompt.url("/now"))).body, "/now");
}

}  // namespace
