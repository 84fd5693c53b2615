/*
 * Drives the program's Twitter and Facebook clients end to end against the fixture's local OAuth
 * servers: sign-in through the opened page and the loopback listener, posting, confirmation
 * alerts, refusal of a forged answer, token expiry and sign-out. Each test records connected
 * notifications into `posted`, reads what the servers received through their locked accessors, and
 * waits on the event loop with `pump` or `settle`, because every exchange completes
 * asynchronously. The servers' checks surface as `problems()`, so an empty list means every
 * signature, nonce and proof key held.
 */
#include <gtest/gtest.h>

#include "data/password_cipher.h"
#include "platform/http_client.h"
#include "sharing/sharing_keys.h"
#include "sharing/sharing_settings.h"
#include "sharing_fixture.h"

using testing_support::OAuth1Server;
using testing_support::OAuth2GraphServer;

namespace {

class SocialClientsTest : public testing_support::SharingFixture {
  protected:
    // Records the name of every connected notification, in order, so tests can check that each
    // sign-in and sign-out announces exactly once.
    SocialClientsTest() {
        for (const char* name : {sharing::kTwitterUserConnectedNotification,
                                 sharing::kFacebookUserConnectedNotification}) {
            observers.push_back(environment.environment().notifications->addObserver(
                name, [this, name](const platform::Notification&) { posted.push_back(name); }));
        }
    }
    // The alert on screen, or null when there is none; tests compare with null to show that a post
    // was not confirmed.
    std::shared_ptr<platform::ui::AlertView> frontAlert() const {
        return platform::ui::Application::shared().frontAlert();
    }
    std::vector<platform::ObserverToken> observers;
    std::vector<std::string> posted;
};

TEST_F(SocialClientsTest, TwitterSignInKeepsTheTokenEncryptedAndSignsEveryStatus) {
    signInToTwitter();
    auto& twitter = TwitterConnect::shared();
    EXPECT_EQ(twitter.screenName(), OAuth1Server::kScreenName);
    EXPECT_EQ(posted, std::vector<std::string>{sharing::kTwitterUserConnectedNotification});
    // The stored preference must not contain the access token in the clear, yet decrypting it must
    // reveal the secret: this proves the token is encrypted and that the secret is kept.
    const auto stored = voice::currentProfilePreference("twitter_oath_token").value_or("");
    EXPECT_EQ(stored.find(OAuth1Server::kAccessToken), std::string::npos);
    EXPECT_NE(data::decryptPassword(stored).value_or("").find(OAuth1Server::kAccessSecret),
              std::string::npos);

    // The text holds reserved characters and bytes outside ASCII, which must be percent-encoded
    // the same way in the form and in the signature base string; any mismatch shows up as a
    // wrong-signature problem.
    twitter.postworkoutOnTwitter("is sharing & #tagging 100% \xE2\x9C\x93");
    ASSERT_TRUE(pump([&] { return !twitterServer.statuses().empty(); }));
    EXPECT_EQ(twitterServer.statuses().front(), "is sharing & #tagging 100% \xE2\x9C\x93");
    EXPECT_TRUE(twitterServer.problems().empty()) << twitterServer.problems().front();
    EXPECT_EQ(frontAlert(), nullptr) << "a post nobody picked by hand is not confirmed";
}

TEST_F(SocialClientsTest, AStatusWithAWrongSignatureIsRefusedAndNotConfirmed) {
    signInToTwitter();
    // Changing the consumer secret after sign-in makes the client sign with a key the server does
    // not know, so the server computes a different HMAC and answers 401.
    defaults().setString(sharing::kTwitterConsumerSecretKey, "not-the-registered-secret");
    // The confirmation flag is set so the test can show that a refused post neither shows the
    // alert nor uses up the flag.
    defaults().setBool(sharing::kShowAlertForTwitterPostedKey, true);

    TwitterConnect::shared().postworkoutOnTwitter("status");
    ASSERT_TRUE(pump([&] { return twitterServer.refusedCount() == 1; }));
    // Waiting for the refusal and then settling lets the client's completion run before the alert
    // and the flag are checked.
    settle();
    EXPECT_TRUE(twitterServer.statuses().empty());
    EXPECT_EQ(twitterServer.problems(),
              std::vector<std::string>{"/1.1/statuses/update.json: wrong signature"});
    EXPECT_EQ(frontAlert(), nullptr);
    EXPECT_TRUE(defaults().boolForKey(sharing::kShowAlertForTwitterPostedKey));
}

// For each network: with the flag set, the first post shows a one-button alert, and clicking it
// clears the flag; the second post still reaches the server but shows no alert.
TEST_F(SocialClientsTest, AHandPickedPostIsConfirmedOnce) {
    struct Network {
        const char* name;
        const char* flag;
        const char* title;
        const char* message;
        std::function<void()> signIn;
        std::function<void()> post;
        std::function<std::size_t()> received;
    };
    const Network networks[] = {
        {"Twitter", sharing::kShowAlertForTwitterPostedKey, sharing::kTwitterPostedTitle,
         sharing::kTwitterPostedMessage, [&] { signInToTwitter(); },
         [] { TwitterConnect::shared().postworkoutOnTwitter("status"); },
         [&] { return twitterServer.statuses().size(); }},
        {"Facebook", sharing::kShowAlertForFacebookPostedKey, sharing::kFacebookPostedTitle,
         sharing::kFacebookPostedMessage, [&] { signInToFacebook(); },
         [] { SocialConnect::shared().postWorkoutOnFacebook("post"); },
         [&] { return graphServer.posts().size(); }},
    };
    for (const auto& network : networks) {
        SCOPED_TRACE(network.name);
        network.signIn();
        defaults().setBool(network.flag, true);
        network.post();
        ASSERT_TRUE(pump([&] { return frontAlert() != nullptr; }));
        EXPECT_EQ(frontAlert()->title(), network.title);
        EXPECT_EQ(frontAlert()->message(), network.message);
        EXPECT_EQ(frontAlert()->buttons(), std::vector<std::string>{"OK"});
        frontAlert()->clickButtonAtIndex(0);
        EXPECT_FALSE(defaults().boolForKey(network.flag));

        network.post();
        // Waiting until the server holds two posts proves the second post was sent before the test
        // checks that no alert followed it.
        ASSERT_TRUE(pump([&] { return network.received() == 2; }));
        settle();
        EXPECT_EQ(frontAlert(), nullptr) << "the second post is not confirmed";
    }
}

// Each case starts a sign-in and then sends the program's listener an answer the real sign-in
// could not have produced: for Twitter a request token other than the one issued, for Facebook a
// state other than the one sent. The program must stay signed out, and its listener must close
// after that one answer.
TEST_F(SocialClientsTest, AnAnswerForAnotherSignInIsNotTaken) {
    struct Forged {
        const char* name;
        std::function<void()> connect;
        // The program's listener, as the network was told it, with a forged answer.
        std::function<std::string()> forgedAnswer;
        std::function<bool()> connected;
    };
    const Forged cases[] = {
        {"Twitter", [] { TwitterConnect::shared().connectToTwitter(nullptr); },
         [&] {
             // callback() is the oauth_callback the program sent with its request-token request.
             return twitterServer.callback() +
                    "?oauth_token=someone-elses&oauth_verifier=" + OAuth1Server::kVerifier;
         },
         [] { return TwitterConnect::shared().isTwitterUserConnected(); }},
        {"Facebook", [] { SocialConnect::shared().connectToFacebook(); },
         [&] {
             // The redirect_uri is read back from the authorize URL the program opened, because
             // that page was never loaded and so the server holds no redirect URI for this
             // sign-in.
             const auto items =
                 platform::parseQuery(lastOpenedURL().substr(lastOpenedURL().find('?') + 1));
             return platform::queryValue(items, "redirect_uri").value_or("") +
                    "?code=" + OAuth2GraphServer::kCode + "&state=guessed";
         },
         [] { return SocialConnect::shared().isFacebookUserConnected(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto openedBefore = platform::ui::Application::shared().openedURLCount();
        c.connect();
        ASSERT_TRUE(pump(
            [&] { return platform::ui::Application::shared().openedURLCount() > openedBefore; }));
        platform::HttpRequest answer;
        answer.url = c.forgedAnswer();
        EXPECT_EQ(platform::CurlHttpClient().perform(answer).status, 200);
        settle();
        EXPECT_FALSE(c.connected());
        // A second request to the same address must not get 200, because the listener takes only
        // one answer.
        answer.url = c.forgedAnswer();
        EXPECT_NE(platform::CurlHttpClient().perform(answer).status, 200)
            << "the listener has stopped";
    }
    EXPECT_FALSE(TwitterConnect::shared().lastError().empty());
    EXPECT_FALSE(SocialConnect::shared().lastError().empty());
    EXPECT_TRUE(graphServer.problems().empty()) << "no code exchange was tried";
}

TEST_F(SocialClientsTest, FacebookSignInUsesAProofKeyAndTheTokenExpires) {
    signInToFacebook();
    EXPECT_EQ(posted, std::vector<std::string>{sharing::kFacebookUserConnectedNotification});
    const auto stored = defaults().stringForKey(sharing::kAccessTokenKey).value_or("");
    EXPECT_EQ(stored.find(OAuth2GraphServer::kAccessToken), std::string::npos);
    EXPECT_TRUE(graphServer.problems().empty()) << graphServer.problems().front();
    // The scope requested on the authorize page must equal the client's declared permissions.
    const auto opened = platform::parseQuery(lastOpenedURL().substr(lastOpenedURL().find('?') + 1));
    EXPECT_EQ(platform::queryValue(opened, "scope"), SocialConnect::kPermissions);

    SocialConnect::shared().postWorkoutOnFacebook("Check out my run");
    ASSERT_TRUE(pump([&] { return !graphServer.posts().empty(); }));
    EXPECT_EQ(graphServer.posts().front(), "Check out my run");

    // The server grants expires_in 5184000 seconds. After 5183999 seconds the token still counts;
    // after 5184000 in total it does not, so the token expires at exactly its granted age.
    environment.clock().advance(5184000 - 1);
    EXPECT_TRUE(SocialConnect::shared().isFacebookUserConnected());
    environment.clock().advance(1);
    EXPECT_FALSE(SocialConnect::shared().isFacebookUserConnected()) << "the token has expired";
}

TEST_F(SocialClientsTest, SigningOutForgetsTheTokenAndTellsTheScreens) {
    signInToTwitter();
    signInToFacebook();
    // Clearing `posted` leaves only the sign-out notifications, which are the same connected
    // notifications as at sign-in: one per network, Twitter first.
    posted.clear();
    TwitterConnect::shared().logoutFromTwitter();
    SocialConnect::shared().logoutFromFacebook();
    EXPECT_FALSE(TwitterConnect::shared().isTwitterUserConnected());
    EXPECT_FALSE(SocialConnect::shared().isFacebookUserConnected());
    EXPECT_FALSE(defaults().hasKey(sharing::kAccessTokenKey));
    EXPECT_EQ(voice::currentProfilePreference("twitter_oath_token").value_or(""), "");
    EXPECT_EQ(posted, (std::vector<std::string>{sharing::kTwitterUserConnectedNotification,
                                                sharing::kFacebookUserConnectedNotification}));
    // A post after sign-out must never reach the server; settle gives any request the time to
    // arrive.
    TwitterConnect::shared().postworkoutOnTwitter("after sign-out");
    settle();
    EXPECT_TRUE(twitterServer.statuses().empty());
}

}  // namespace
