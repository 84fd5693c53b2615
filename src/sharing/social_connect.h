#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/navigation_controller.h"
#include "sharing/network_client.h"

// The Facebook client: sign-in in the user's browser with the application identifier (OAuth 2
// with a code and a proof key, the redirect coming back to this machine) and graph requests. The
// access token is kept encrypted under "ACCESS_TOKEN", its end under "EXPIRATION_DATE". One
// instance per environment (`shared`). Main thread only.
class SocialConnect : public sharing::NetworkClient {
  public:
    static constexpr const char* kCallbackPath = "/facebook/signed-in";
    static constexpr const char* kPermissions = "offline_access,publish_stream,read_stream,email";
    static constexpr const char* kFeedPath = "me/feed";
    static constexpr const char* kTokenPath = "oauth/access_token";

    static SocialConnect& shared();
    // Made only by `shared`; a second one is a programming error.
    SocialConnect();

    // A token that has not expired is held and "USER_CONNECTED" is set.
    bool isFacebookUserConnected() const;
    bool isSessionValid() const;
    // True when already signed in; otherwise starts the sign-in and returns false.
    // "FACEBOOK_USER_CONNECTED" is posted when it succeeds.
    bool connectToFacebook(platform::ui::NavigationController* presenter = nullptr);
    void logoutFromFacebook();
    // The graph request "me/feed" (POST, "message"); a hand-picked share
    // ("SHOW_ALERT_FOR_FACEBOOK_POSTED") is confirmed to the user when it succeeds.
    void postWorkoutOnFacebook(const std::string& text);

  private:
    std::optional<std::string> accessToken() const;
    std::string graphUrl(const std::string& path) const;
    void failSignIn(const std::string& why);
    void redirected(const platform::QueryItems& answer);
    void tokenArrived(const platform::HttpResult& result);
    void postFinished(const platform::HttpResult& result);

    std::string state_;
    std::string verifier_;
};
