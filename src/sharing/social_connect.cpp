/*
 * Runs the Facebook sign-in and posting. connectToFacebook opens the authorize page in the browser
 * with a fresh state and proof key. The redirect lands in `redirected`, which checks the state and
 * trades the code for a token. tokenArrived stores the token encrypted, with its end date, and
 * posts the connection notification. state_ and verifier_ live for one sign-in only and are
 * cleared when it ends, whichever way it ends.
 */
#include "sharing/social_connect.h"

#include <nlohmann/json.hpp>

#include "data/password_cipher.h"
#include "platform/crypto.h"
#include "platform/digest.h"
#include "platform/environment.h"
#include "platform/form_encoding.h"
#include "platform/log.h"
#include "platform/url.h"
#include "service/service_settings.h"
#include "sharing/sharing_keys.h"
#include "sharing/sharing_settings.h"

namespace {

// The number of random bytes drawn for the sign-in's state and for the proof-key verifier.
constexpr std::size_t kStateBytes = 24;
constexpr std::size_t kVerifierBytes = 48;

std::string failure(const platform::HttpResult& result) {
    // A transport error's description is used first; otherwise the status is reported, e.g. "HTTP
    // status 400".
    return result.error ? result.error->description
                        : "HTTP status " + std::to_string(result.status);
}

}  // namespace

SocialConnect& SocialConnect::shared() {
    return sharedClient<SocialConnect>();
}

SocialConnect::SocialConnect() : NetworkClient("Facebook") {}

std::optional<std::string> SocialConnect::accessToken() const {
    const auto& defaults = *platform::env().defaults;
    const auto stored = defaults.stringForKey(sharing::kAccessTokenKey);
    if (!stored || stored->empty()) return std::nullopt;
    const auto expires = defaults.dateForKey(sharing::kExpirationDateKey);
    // A stored end at or before now counts as expired, and no stored end means the token never
    // expires. A token that fails to decrypt, or decrypts to empty, counts as none.
    if (expires && *expires <= platform::env().clock->now()) return std::nullopt;
    auto token = data::decryptPassword(*stored);
    if (!token || token->empty()) return std::nullopt;
    return token;
}

bool SocialConnect::isSessionValid() const {
    return accessToken().has_value();
}

bool SocialConnect::isFacebookUserConnected() const {
    return isSessionValid() && platform::env().defaults->boolForKey(sharing::kUserConnectedKey);
}

std::string SocialConnect::graphUrl(const std::string& path) const {
    std::string base =
        serviceSetting(sharing::kFacebookGraphUrlKey, sharing::kDefaultFacebookGraphUrl);
    // Adds a '/' when the base does not end in one, so `path` is always joined after a slash.
    if (base.empty() || base.back() != '/') base += '/';
    return base + path;
}

bool SocialConnect::connectToFacebook(platform::ui::NavigationController* presenter) {
    // Only a valid token together with USER_CONNECTED skips the sign-in; a token without the flag
    // starts a new one.
    if (isFacebookUserConnected()) return true;
    clearSignInFailure();
    std::string error;
    if (!signIn_.listen(
            kCallbackPath, [this](platform::QueryItems answer) { redirected(answer); }, error)) {
        failSignIn(error);
        return false;
    }
    // A new state and verifier for each attempt replace any earlier ones, so only the latest
    // redirect can pass the state check.
    state_ = sharing::randomToken(kStateBytes);
    verifier_ = sharing::randomToken(kVerifierBytes);
    // The S256 challenge sent with the page is the Base64url SHA-256 of the verifier; the verifier
    // itself goes only in the token request.
    const std::string challenge =
        sharing::base64Url(platform::crypto::sha256(platform::crypto::bytesOf(verifier_)));
    const std::string url =
        serviceSetting(sharing::kFacebookAuthorizeUrlKey, sharing::kDefaultFacebookAuthorizeUrl) +
        "?" +
        platform::formEncode({{"client_id", serviceSetting(sharing::kFacebookAppIdKey,
                                                           sharing::kDefaultFacebookAppId)},
                              {"redirect_uri", signIn_.redirectUri()},
                              {"response_type", "code"},
                              {"scope", kPermissions},
                              {"state", state_},
                              {"code_challenge", challenge},
                              {"code_challenge_method", "S256"}});
    if (!signIn_.openInBrowser(url, presenter)) failSignIn("the sign-in page cannot be opened");
    // Returns false even when the page opened; success arrives later through the notification.
    return false;
}

void SocialConnect::failSignIn(const std::string& why) {
    recordSignInFailure(why);
    state_.clear();
    verifier_.clear();
}

void SocialConnect::redirected(const platform::QueryItems& answer) {
    const auto code = platform::queryValue(answer, "code");
    // An answer without this sign-in's state may have been made up by another page.
    if (state_.empty() || platform::queryValue(answer, "state") != state_ || !code ||
        code->empty()) {
        return failSignIn("the sign-in was refused or not completed");
    }
    // Read before finish, so the token request carries the same redirect URI as the page did.
    const std::string redirectUri = signIn_.redirectUri();
    signIn_.finish();
    // Kept in exchange_ so the exchange is cancelled when the client goes.
    exchange_ = postForm(
        graphUrl(kTokenPath),
        {{"client_id", serviceSetting(sharing::kFacebookAppIdKey, sharing::kDefaultFacebookAppId)},
         {"redirect_uri", redirectUri},
         {"code", *code},
         {"code_verifier", verifier_}},
        "", [this](platform::HttpResult result) { tokenArrived(result); });
}

void SocialConnect::tokenArrived(const platform::HttpResult& result) {
    // Cleared before the result is examined, so the code and verifier are used once, whatever the
    // answer.
    state_.clear();
    verifier_.clear();
    if (result.error || result.status != 200) return failSignIn(failure(result));
    // Parses without exceptions: a body that is not JSON gives a discarded value, which fails
    // is_object.
    const auto reply = nlohmann::json::parse(result.body, nullptr, false);
    if (!reply.is_object() || !reply.contains("access_token") ||
        !reply["access_token"].is_string()) {
        return failSignIn("no access token came");
    }
    const auto sealed = data::encryptPassword(reply["access_token"].get<std::string>());
    if (!sealed) return failSignIn("the access token cannot be stored");
    auto& defaults = *platform::env().defaults;
    defaults.setString(sharing::kAccessTokenKey, *sealed);
    // E.g. expires_in 3600 stores an end one hour from now. A missing, non-numeric or non-positive
    // value removes any earlier end, so the token does not expire.
    if (reply.contains("expires_in") && reply["expires_in"].is_number() &&
        reply["expires_in"].get<double>() > 0) {
        defaults.setDate(sharing::kExpirationDateKey,
                         platform::env().clock->now().dateByAddingTimeInterval(
                             reply["expires_in"].get<double>()));
    } else {
        defaults.removeObject(sharing::kExpirationDateKey);
    }
    defaults.setBool(sharing::kUserConnectedKey, true);
    defaults.synchronize();
    platform::env().notifications->post(sharing::kFacebookUserConnectedNotification);
}

void SocialConnect::logoutFromFacebook() {
    signIn_.finish();
    // Any sign-in in progress is ended first. With no unexpired token, nothing is removed and no
    // notification is posted.
    if (!isSessionValid()) return;
    auto& defaults = *platform::env().defaults;
    defaults.removeObject(sharing::kAccessTokenKey);
    defaults.removeObject(sharing::kExpirationDateKey);
    defaults.removeObject(sharing::kUserConnectedKey);
    defaults.synchronize();
    platform::env().notifications->post(sharing::kFacebookUserConnectedNotification);
}

void SocialConnect::postWorkoutOnFacebook(const std::string& text) {
    const auto token = accessToken();
    if (!token) {
        platform::log("Facebook: not signed in, nothing was posted");
        return;
    }
    // The exchange is not kept here, and only a 200 answer counts as posted.
    postForm(graphUrl(kFeedPath), {{"message", text}}, "Bearer " + *token,
             [this](platform::HttpResult result) { postFinished(result); });
}

void SocialConnect::postFinished(const platform::HttpResult& result) {
    if (result.error || result.status != 200) {
        platform::log("Facebook: the post failed: " + failure(result));
        return;
    }
    confirmHandPickedShare(sharing::kShowAlertForFacebookPostedKey, sharing::kFacebookPostedTitle,
                           sharing::kFacebookPostedMessage);
}
