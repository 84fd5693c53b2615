#include <gtest/gtest.h>

#include <curl/curl.h>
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
    SilentServer()
        : server_([this](const ReceivedRequest&) {
              std::unique_lock lock(mutex_);
              wake_.wait(lock, [this] { return released_; });
              return CannedReply{200, "late"};
          }) {}
    ~SilentServer() { release(); }
    void release() {
        {
            std::lock_guard lock(mutex_);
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
        return client->start(std::move(request), environment.environment().runLoop,
                             [this, name](platform::HttpResult result) {
                                 order.push_back(name);
                                 results[name] = std::move(result);
                             });
    }
    bool pumpUntilResult(const std::string& name, double seconds = 10) {
        return pumpUntil(
            environment.loop(), [&] { return results.count(name) > 0; }, seconds);
    }

    platform::TestEnvironment environment;
    LocalHttpServer prompt{[](const ReceivedRequest& r) { return CannedReply{200, r.path}; }};
    std::unique_ptr<platform::HttpClient> client = std::make_unique<platform::CurlHttpClient>();
    std::map<std::string, platform::HttpResult> results;
    std::vector<std::string> order;
};

TEST_F(SideBySideExchangesTest, AServerThatNeverAnswersHoldsBackNoOtherExchangeAndTimesOut) {
    SilentServer silent;
    auto stalled = get(silent.url());
    stalled.timeoutSeconds = 1;
    start(stalled, "silent");
    start(get(prompt.url("/at-once")), "prompt");

    ASSERT_TRUE(pumpUntilResult("prompt"));
    EXPECT_EQ(results["prompt"].body, "/at-once");
    EXPECT_EQ(results.count("silent"), 0u) << "the silent server is still being waited for";

    ASSERT_TRUE(pumpUntilResult("silent"));
    const auto& error = results["silent"].error;
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->domain, platform::kHttpErrorDomain);
    EXPECT_EQ(error->code, CURLE_OPERATION_TIMEDOUT);
    EXPECT_EQ(results["silent"].body, "");
}

TEST_F(SideBySideExchangesTest, ACancelledExchangeNeverCompletesAndTheOthersGoOn) {
    SilentServer silent;
    auto cancelled = start(get(silent.url()), "cancelled");
    start(get(prompt.url("/after")), "after");

    EXPECT_TRUE(cancelled->cancel());
    EXPECT_FALSE(cancelled->cancel()) << "only the first cancel stops it";

    ASSERT_TRUE(pumpUntilResult("after"));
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
    client.reset();
    silent.release();
    environment.loop().runUntilIdle();
    EXPECT_TRUE(order.empty());
}

TEST_F(SideBySideExchangesTest, TheBlockingFormKeepsItsLimitsToo) {
    SilentServer silent;
    auto stalled = get(silent.url());
    stalled.timeoutSeconds = 1;
    const auto result = client->perform(stalled);
    ASSERT_TRUE(result.error.has_value());
    EXPECT_EQ(result.error->code, CURLE_OPERATION_TIMEDOUT);
    EXPECT_EQ(client->perform(get(prompt.url("/now"))).body, "/now");
}

}  // namespace
