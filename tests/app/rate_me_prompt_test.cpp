/*
 * Tests the rate-me prompt. After enough saved activities it checks a page over HTTP, and it shows
 * a three-button alert only once that check answers without error. The chosen answer is kept for
 * the running version and decides whether the next save asks again. A new version clears the
 * earlier answers and the count. An HTTP client run by the test holds each request until the test
 * answers it, so the tests can look at the state between a request and its answer.
 */
#include <gtest/gtest.h>

#include "app/rate_me_prompt.h"
#include "app/review_me.h"
#include "platform/http_client.h"
#include "platform/test_environment.h"
#include "platform/ui/application.h"
#include "recording/rate_me.h"

namespace {

using platform::ui::Application;

// Keeps the exchanges it is asked for until the test answers them, on the run loop as the real
// client does.
class AnsweredByTheTest : public platform::HttpClient {
  public:
    std::shared_ptr<platform::HttpExchange> start(platform::HttpRequest request,
                                                  std::shared_ptr<platform::RunLoop> loop,
                                                  Completion completion) override {
        // Each request is recorded as it comes in; its completion runs only when answerAll posts
        // it.
        requests.push_back(request);
        auto exchange = std::make_shared<platform::HttpExchange>();
        pending_.push_back({exchange, std::move(loop), std::move(completion)});
        return exchange;
    }
    // A synchronous request gets an empty result at once.
    platform::HttpResult perform(const platform::HttpRequest&) override { return {}; }

    // Answers every exchange still running with `result`.
    void answerAll(const platform::HttpResult& result) {
        for (auto& each : pending_) {
            // Exchanges that finished in the meantime get no answer. All pending entries are
            // dropped either way, so each exchange is answered at most once.
            if (each.exchange->isFinished()) continue;
            // Posted rather than called, so the answer arrives on the caller's loop, as with the
            // real client, and only when that loop runs.
            each.loop->post([completion = each.completion, result] { completion(result); });
        }
        pending_.clear();
    }

    std::vector<platform::HttpRequest> requests;

  private:
    struct Pending {
        std::shared_ptr<platform::HttpExchange> exchange;
        std::shared_ptr<platform::RunLoop> loop;
        Completion completion;
    };
    std::vector<Pending> pending_;
};

platform::HttpResult answered() {
    platform::HttpResult result;
    // A 200 answer with no error counts as the page answering.
    result.status = 200;
    return result;
}

class RateMePromptTest : public testing::Test {
  protected:
    // Installed before any prompt is made, so every check goes through the test's client.
    RateMePromptTest() { environment.environment().http = http; }

    // Saves one activity as the recorder counts it, and lets the page check answer `result`.
    void saveAndAnswer(const platform::HttpResult& result = answered()) {
        // Each call counts one saved activity, as a recorder save does.
        SMRateMe::sharedInstance().addEventToUserDefault();
        http->answerAll(result);
        environment.loop().runUntilIdle();
    }

    platform::Defaults& defaults() { return *environment.environment().defaults; }

    platform::TestEnvironment environment;
    std::shared_ptr<AnsweredByTheTest> http = std::make_shared<AnsweredByTheTest>();
};

TEST_F(RateMePromptTest, AsksFromTheThirdSaveOnceThePageAnswers) {
    const auto rateMe = SMRateMePrompt::make();
    saveAndAnswer();
    saveAndAnswer();
    EXPECT_TRUE(http->requests.empty()) << "two saves are not enough";
    EXPECT_EQ(Application::shared().frontAlert(), nullptr);

    // The third save is counted but not answered, so the request can be seen while it is still
    // pending.
    SMRateMe::sharedInstance().addEventToUserDefault();
    ASSERT_EQ(http->requests.size(), 1u);
    EXPECT_EQ(http->requests[0].url, SMRateMePrompt::kDefaultCheckURL);
    EXPECT_EQ(http->requests[0].timeoutSeconds, 10);
    environment.loop().runUntilIdle();
    EXPECT_EQ(Application::shared().frontAlert(), nullptr) << "not before the page answers";

    http->answerAll(answered());
    environment.loop().runUntilIdle();
    const auto alert = Application::shared().frontAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert, rateMe->prompt());
    // The title and message are empty; the buttons come in this order: decline, rate, remind
    // later.
    EXPECT_EQ(alert->title(), "");
    EXPECT_EQ(alert->message(), "");
    EXPECT_EQ(alert->buttons(),
              (std::vector<std::string>{"No, Thanks", "Rate It Now", "Remind Me Later"}));
}

TEST_F(RateMePromptTest, AFailedCheckShowsNothingAndTheCheckedPageIsASetting) {
    // The checked page is set in the settings before make(), and the request then goes to that
    // page.
    defaults().setString(SMRateMePrompt::kCheckURLKey, "http://127.0.0.1:9/");
    const auto rateMe = SMRateMePrompt::make();
    // A count of 2 makes the next save the third.
    defaults().setInteger(SMRateMe::kEventCountKey, 2);
    platform::HttpResult failed;
    // An answer that carries an error shows no prompt.
    failed.error = platform::Error{platform::kHttpErrorDomain, 7, "could not connect"};
    saveAndAnswer(failed);
    ASSERT_EQ(http->requests.size(), 1u);
    EXPECT_EQ(http->requests[0].url, "http://127.0.0.1:9/");
    EXPECT_EQ(rateMe->prompt(), nullptr);
    EXPECT_EQ(Application::shared().frontAlert(), nullptr);
}

TEST_F(RateMePromptTest, EachAnswerIsKeptForThisVersionAndDecidesTheNextSave) {
    struct Case {
        int button;
        const char* declined;
        const char* rated;
        bool opensRatingPage;
        bool asksAgain;
    } const cases[] = {
        {0, QUENTA_VERSION, nullptr, false, false},
        {1, nullptr, QUENTA_VERSION, true, false},
        {2, nullptr, nullptr, false, true},
    };
    // Button 0 declines and button 1 rates and opens the review page; each keeps the running
    // version under its key. Button 2 keeps nothing, so only it lets the next save ask again.
    for (const auto& c : cases) {
        SCOPED_TRACE("button " + std::to_string(c.button));
        // Each case gets its own environment, client and prompt, so nothing stored in one case
        // reaches the next.
        platform::TestEnvironment fresh;
        auto client = std::make_shared<AnsweredByTheTest>();
        fresh.environment().http = client;
        fresh.environment().defaults->setInteger(SMRateMe::kEventCountKey, 2);
        const auto rateMe = SMRateMePrompt::make();
        const auto save = [&] {
            SMRateMe::sharedInstance().addEventToUserDefault();
            client->answerAll(answered());
            fresh.loop().runUntilIdle();
        };
        save();
        ASSERT_NE(rateMe->prompt(), nullptr);
        const auto first = rateMe->prompt();
        first->clickButtonAtIndex(c.button);
        EXPECT_FALSE(first->isVisible());

        // The defaults are reloaded, so the stored answer is checked as it reads back after the
        // reload.
        fresh.reloadDefaults();
        const auto& settings = *fresh.environment().defaults;
        EXPECT_EQ(settings.stringForKey(SMRateMePrompt::kDeclinedVersionKey).value_or(""),
                  c.declined ? c.declined : "");
        EXPECT_EQ(settings.stringForKey(SMRateMePrompt::kRatedVersionKey).value_or(""),
                  c.rated ? c.rated : "");
        EXPECT_EQ(Application::shared().openedURLCount(), c.opensRatingPage ? 1u : 0u);
        if (c.opensRatingPage) {
            EXPECT_EQ(Application::shared().openedURLs().back(), SMReviewMe::reviewURL());
        }
        save();
        // A new prompt object and a front alert appear only after remind later.
        EXPECT_EQ(rateMe->prompt() != first, c.asksAgain);
        EXPECT_EQ(Application::shared().frontAlert() != nullptr, c.asksAgain);
    }
}

TEST_F(RateMePromptTest, ANewVersionForgetsTheEarlierAnswersAndCount) {
    struct Case {
        std::optional<std::string> storedVersion;
        bool forgets;
        std::optional<std::string> versionAfter;
    } const cases[] = {
        {"0.0.1-older", true, QUENTA_VERSION},
        {QUENTA_VERSION, false, QUENTA_VERSION},
        {std::nullopt, false, std::nullopt},
    };
    // A stored older version clears rated, declined and the count, and the running version is
    // stored. The same version keeps them all. With no stored version they are also kept, and no
    // version is stored.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storedVersion.value_or("no version"));
        if (c.storedVersion) {
            defaults().setString(SMRateMePrompt::kCurrentVersionKey, *c.storedVersion);
        } else {
            defaults().removeObject(SMRateMePrompt::kCurrentVersionKey);
        }
        defaults().setString(SMRateMePrompt::kRatedVersionKey, "0.0.1-older");
        defaults().setString(SMRateMePrompt::kDeclinedVersionKey, "0.0.1-older");
        defaults().setInteger(SMRateMe::kEventCountKey, 7);
        // Written out before make(), which handles them while it constructs the prompt; the reload
        // afterwards checks what it left stored.
        defaults().synchronize();
        SMRateMePrompt::make();
        environment.reloadDefaults();
        EXPECT_EQ(defaults().hasKey(SMRateMePrompt::kRatedVersionKey), !c.forgets);
        EXPECT_EQ(defaults().hasKey(SMRateMePrompt::kDeclinedVersionKey), !c.forgets);
        EXPECT_EQ(defaults().integerForKey(SMRateMe::kEventCountKey), c.forgets ? 0 : 7);
        EXPECT_EQ(defaults().stringForKey(SMRateMePrompt::kCurrentVersionKey), c.versionAfter);
    }
}

}  // namespace
