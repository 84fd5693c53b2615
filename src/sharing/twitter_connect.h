#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/navigation_controller.h"
#include "sharing/network_client.h"
#include "sharing/oauth1.h"

// The Twitter client: OAuth 1.0a sign-in in the user's browser and status updates. The access
// token and its secret are kept encrypted in the current profile's "twitter_oath_token"; the
// endpoints, consumer key and consumer secret are settings (sharing_settings.h). One instance
// per environment (`shared`). Main thread only.
class TwitterConnect : public sharing::NetworkClient {
  public:
    static constexpr const char* kCallbackPath = "/twitter/signed-in";

    static TwitterConnect& shared();
    // Made only by `shared`; a second one is a programming error.
    TwitterConnect();

    // Holds an access token and the flag "CONNECTED" is set.
    bool isTwitterUserConnected() const;
    bool isAuthorized() const;
    // The signed-in account's name, when the network told it.
    std::string screenName() const;
    // True when already authorized. Otherwise sets "CONNECTED", starts the sign-in (its page in
    // the browser, the waiting screen on `presenter`) and returns false; "TWITTER_USER_CONNECTED"
    // is posted when it succeeds.
    bool connectToTwitter(platform::ui::NavigationController* presenter);
    // Forgets the access token and posts "TWITTER_USER_CONNECTED".
    void logoutFromTwitter();
    // Posts a status update; a hand-picked share ("SHOW_ALERT_FOR_TWITTER_POSTED") is confirmed
    // to the user when it succeeds, failures are logged.
    void postworkoutOnTwitter(const std::string& text);

  private:
    struct Token {
        std::string token;
        std::string secret;
        std::string screenName;
    };
    std::optional<Token> storedToken() const;
    sharing::OAuth1Credentials credentials(const Token& token) const;
    std::shared_ptr<platform::HttpExchange> signedPost(const std::string& url,
                                                       const platform::QueryItems& form,
                                                       const Token& token,
                                                       const platform::QueryItems& extra,
                                                       platform::HttpClient::Completion completion);
    void failSignIn(const std::string& why);
    void requestTokenArrived(const platform::HttpResult& result,
                             platform::ui::NavigationController* presenter);
    void redirected(const platform::QueryItems& answer);
    void accessTokenArrived(const platform::HttpResult& result);
    void postFinished(const platform::HttpResult& result);

    std::optional<Token> requestToken_;
};
