/*
 * Signs in to Twitter with OAuth 1.0a in three steps, then posts status updates signed with the
 * stored token. `connectToTwitter` starts listening for the browser redirect and asks for a
 * request token. `requestTokenArrived` opens the authorize page. `redirected` matches the answer
 * against the request token and exchanges it for an access token. `accessTokenArrived` stores that
 * token encrypted in the profile preference. Every later check decrypts that preference again
 * through `storedToken`. Any sign-in failure goes through `failSignIn`, which records the reason
 * and drops the pending request token.
 */
#include "sharing/twitter_connect.h"

#include "data/password_cipher.h"
#include "platform/environment.h"
#include "platform/form_encoding.h"
#include "platform/log.h"
#include "platform/url.h"
#include "service/service_settings.h"
#include "sharing/sharing_keys.h"
#include "sharing/sharing_settings.h"
#include "voice/profile_preference.h"

namespace {

// The preference name is kept exactly as spelled, because the stored token is read back under this
// name.
constexpr const char* kTokenPreference = "twitter_oath_token";
// A fresh nonce of this many random bytes is made for each signed request.
constexpr std::size_t kNonceBytes = 24;

// A transport error's description is preferred over the status code. Unlisted codes fall back to a
// generic text, for example 429 gives "HTTP status 429".
std::string httpFailure(const platform::HttpResult& result) {
    if (result.error) return result.error->description;
    switch (result.status) {
        case 401:
            return "unauthorized (401)";
        case 403:
            return "repeated status (403)";
        case 502:
            return "gateway error (502)";
        case 503:
            return "service unavailable (503)";
        default:
            return "HTTP status " + std::to_string(result.status);
    }
}

}  // namespace

TwitterConnect& TwitterConnect::shared() {
    return sharedClient<TwitterConnect>();
}

TwitterConnect::TwitterConnect() : NetworkClient("Twitter") {}

// Decrypts and parses on every call, with no cache. An empty preference, a failed decryption, or a
// missing token or secret all give nothing. The screen name may be empty.
std::optional<TwitterConnect::Token> TwitterConnect::storedToken() const {
    const auto stored = voice::currentProfilePreference(kTokenPreference);
    if (!stored || stored->empty()) return std::nullopt;
    const auto clear = data::decryptPassword(*stored);
    if (!clear) return std::nullopt;
    const auto items = platform::parseQuery(*clear);
    Token token{platform::queryValue(items, "oauth_token").value_or(""),
                platform::queryValue(items, "oauth_token_secret").value_or(""),
                platform::queryValue(items, "screen_name").value_or("")};
    if (token.token.empty() || token.secret.empty()) return std::nullopt;
    return token;
}

bool TwitterConnect::isAuthorized() const {
    return storedToken().has_value();
}

// Both are needed: a stored token and the "CONNECTED" flag, which `connectToTwitter` sets.
bool TwitterConnect::isTwitterUserConnected() const {
    return isAuthorized() && platform::env().defaults->boolForKey(sharing::kConnectedKey);
}

std::string TwitterConnect::screenName() const {
    const auto token = storedToken();
    return token ? token->screenName : std::string();
}

// The consumer key and secret come from settings with built-in defaults. For the request-token
// call the token fields are empty.
sharing::OAuth1Credentials TwitterConnect::credentials(const Token& token) const {
    return {
        serviceSetting(sharing::kTwitterConsumerKeyKey, sharing::kDefaultTwitterConsumerKey),
        serviceSetting(sharing::kTwitterConsumerSecretKey, sharing::kDefaultTwitterConsumerSecret),
        token.token, token.secret};
}

// The timestamp is whole seconds since 1970 from the environment clock. `extra` goes only to the
// Authorization header, not the form body. Callers may ignore the returned exchange, as
// `postworkoutOnTwitter` does.
std::shared_ptr<platform::HttpExchange> TwitterConnect::signedPost(
    const std::string& url, const platform::QueryItems& form, const Token& token,
    const platform::QueryItems& extra, platform::HttpClient::Completion completion) {
    const auto now = platform::env().clock->now().timeIntervalSince1970();
    return postForm(url, form,
                    sharing::oauth1AuthorizationHeader("POST", url, form, credentials(token), extra,
                                                       sharing::randomToken(kNonceBytes),
                                                       static_cast<long long>(now)),
                    std::move(completion));
}

// Returns false both when the sign-in has started and when it fails at once. The flag set below
// stays set in either case.
bool TwitterConnect::connectToTwitter(platform::ui::NavigationController* presenter) {
    if (isAuthorized()) return true;
    auto& defaults = *platform::env().defaults;
    defaults.setBool(sharing::kConnectedKey, true);
    defaults.synchronize();
    clearSignInFailure();
    std::string error;
    // The listener must be up before the request-token call, because that call sends its redirect
    // URI as `oauth_callback`.
    if (!signIn_.listen(
            kCallbackPath, [this](platform::QueryItems answer) { redirected(answer); }, error)) {
        failSignIn(error);
        return false;
    }
    // Any earlier exchange is cancelled before it is replaced.
    if (exchange_) exchange_->cancel();
    // An empty `Token`: this call is signed with the consumer credentials alone.
    exchange_ = signedPost(
        serviceSetting(sharing::kTwitterRequestTokenUrlKey,
                       sharing::kDefaultTwitterRequestTokenUrl),
        {}, Token{}, {{"oauth_callback", signIn_.redirectUri()}},
        [this, presenter](platform::HttpResult result) { requestTokenArrived(result, presenter); });
    return false;
}

void TwitterConnect::failSignIn(const std::string& why) {
    recordSignInFailure(why);
    requestToken_.reset();
}

void TwitterConnect::requestTokenArrived(const platform::HttpResult& result,
                                         platform::ui::NavigationController* presenter) {
    // Needs status 200, a token, and `oauth_callback_confirmed` equal to exactly "true".
    if (result.error || result.status != 200) return failSignIn(httpFailure(result));
    const auto items = platform::parseQuery(result.body);
    Token token{platform::queryValue(items, "oauth_token").value_or(""),
                platform::queryValue(items, "oauth_token_secret").value_or(""), ""};
    if (token.token.empty() || platform::queryValue(items, "oauth_callback_confirmed") != "true")
        return failSignIn("the request token was refused");
    // Kept so that `redirected` can match the browser's answer and sign the exchange.
    requestToken_ = token;
    const std::string url =
        serviceSetting(sharing::kTwitterAuthorizeUrlKey, sharing::kDefaultTwitterAuthorizeUrl) +
        "?" + platform::formEncode({{"oauth_token", token.token}});
    if (!signIn_.openInBrowser(url, presenter)) failSignIn("the sign-in page cannot be opened");
}

// A mismatch also drops the request token through `failSignIn`, so any later answer for the same
// sign-in fails too. The listener is finished only on a match.
void TwitterConnect::redirected(const platform::QueryItems& answer) {
    const auto token = platform::queryValue(answer, "oauth_token");
    const auto verifier = platform::queryValue(answer, "oauth_verifier");
    // An answer for another request token is not this sign-in's.
    if (!requestToken_ || token != requestToken_->token || !verifier || verifier->empty())
        return failSignIn("the sign-in was not completed");
    signIn_.finish();
    // This exchange is signed with the request token and its secret, and it carries the verifier.
    exchange_ = signedPost(
        serviceSetting(sharing::kTwitterAccessTokenUrlKey, sharing::kDefaultTwitterAccessTokenUrl),
        {}, *requestToken_, {{"oauth_verifier", *verifier}},
        [this](platform::HttpResult result) { accessTokenArrived(result); });
}

void TwitterConnect::accessTokenArrived(const platform::HttpResult& result) {
    // Dropped first, so it is gone whatever the outcome.
    requestToken_.reset();
    if (result.error || result.status != 200) return failSignIn(httpFailure(result));
    const auto items = platform::parseQuery(result.body);
    const auto token = platform::queryValue(items, "oauth_token").value_or("");
    const auto secret = platform::queryValue(items, "oauth_token_secret").value_or("");
    if (token.empty() || secret.empty()) return failSignIn("no access token came");
    // Stored as a form-encoded query, which `storedToken` parses back after decrypting. If
    // encryption fails, `error` stays empty in the failure text.
    const auto sealed = data::encryptPassword(platform::formEncode(
        {{"oauth_token", token},
         {"oauth_token_secret", secret},
         {"screen_name", platform::queryValue(items, "screen_name").value_or("")}}));
    std::string error;
    if (!sealed || !voice::setCurrentProfilePreference(kTokenPreference, *sealed, &error))
        return failSignIn("the access token cannot be stored: " + error);
    platform::env().notifications->post(sharing::kTwitterUserConnectedNotification);
}

// The listener is finished even when no token is held, which ends a pending sign-in. An empty
// preference counts as no token. The notification is posted only when a token was held. The
// "CONNECTED" flag is left as it is.
void TwitterConnect::logoutFromTwitter() {
    signIn_.finish();
    if (!isAuthorized()) return;
    voice::setCurrentProfilePreference(kTokenPreference, "");
    platform::env().notifications->post(sharing::kTwitterUserConnectedNotification);
}

// Without a token the text is logged and dropped, with no retry.
void TwitterConnect::postworkoutOnTwitter(const std::string& text) {
    const auto token = storedToken();
    if (!token) {
        platform::log("Twitter: not signed in, the status was not posted");
        return;
    }
    signedPost(serviceSetting(sharing::kTwitterStatusUpdateUrlKey,
                              sharing::kDefaultTwitterStatusUpdateUrl),
               {{"status", text}}, *token, {},
               [this](platform::HttpResult result) { postFinished(result); });
}

// Only a transport success with status 200 reaches the confirmation.
void TwitterConnect::postFinished(const platform::HttpResult& result) {
    if (result.error || result.status != 200) {
        platform::log("Twitter: the status was not posted: " + httpFailure(result));
        return;
    }
    confirmHandPickedShare(sharing::kShowAlertForTwitterPostedKey, sharing::kTwitterPostedTitle,
                           sharing::kTwitterPostedMessage);
}
