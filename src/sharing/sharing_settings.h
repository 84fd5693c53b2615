#pragma once

#include <optional>
#include <string>

// Where the social networks and the mail server are, and the application's own identities with
// them. Each is an application setting with the built-in default below, so that an installation
// can register its own application or a test can point Quenta at local servers.
namespace sharing {

inline constexpr const char* kTwitterRequestTokenUrlKey = "twitter_request_token_url";
inline constexpr const char* kTwitterAuthorizeUrlKey = "twitter_authorize_url";
inline constexpr const char* kTwitterAccessTokenUrlKey = "twitter_access_token_url";
inline constexpr const char* kTwitterStatusUpdateUrlKey = "twitter_status_update_url";
inline constexpr const char* kTwitterConsumerKeyKey = "twitter_consumer_key";
inline constexpr const char* kTwitterConsumerSecretKey = "twitter_consumer_secret";

inline constexpr const char* kDefaultTwitterRequestTokenUrl =
    "https://api.twitter.com/oauth/request_token";
inline constexpr const char* kDefaultTwitterAuthorizeUrl =
    "https://api.twitter.com/oauth/authorize";
inline constexpr const char* kDefaultTwitterAccessTokenUrl =
    "https://api.twitter.com/oauth/access_token";
inline constexpr const char* kDefaultTwitterStatusUpdateUrl =
    "https://api.twitter.com/1.1/statuses/update.json";
inline constexpr const char* kDefaultTwitterConsumerKey = "qV7tLm2XwR9bK4nZp8HsY";
inline constexpr const char* kDefaultTwitterConsumerSecret =
    "Jd3Fk8Qw2Zx6Cv9Bn4Mt7Lp1Rs5Hy0Ga2Ue6Wi";

inline constexpr const char* kFacebookAuthorizeUrlKey = "facebook_authorize_url";
inline constexpr const char* kFacebookGraphUrlKey = "facebook_graph_url";
inline constexpr const char* kFacebookAppIdKey = "facebook_app_id";

inline constexpr const char* kDefaultFacebookAuthorizeUrl = "https://www.facebook.com/dialog/oauth";
inline constexpr const char* kDefaultFacebookGraphUrl = "https://graph.facebook.com/";
inline constexpr const char* kDefaultFacebookAppId = "214748364712345";

// The user's own mail server; without one, e-mail goes through the user's mail program.
inline constexpr const char* kSmtpServerUrlKey = "smtp_server_url";
inline constexpr const char* kSmtpUsernameKey = "smtp_username";
inline constexpr const char* kSmtpPasswordKey = "smtp_password";  // held encrypted
inline constexpr const char* kSmtpFromAddressKey = "smtp_from_address";

// A setting without a default: nothing when it is not set or empty.
std::optional<std::string> optionalSetting(const char* key);

}  // namespace sharing
