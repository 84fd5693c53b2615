/*
 * Implements two fake identity servers on local HTTP listeners, plus the browser step that
 * connects them to the program. Each server's `answer` runs under `mutex_` and records statuses or
 * posts, problems, and the state that later steps depend on: the OAuth 1 server keeps the callback
 * from the request-token step and every nonce it has seen; the OAuth 2 server keeps the code
 * challenge and redirect URI from the authorize page for the code exchange. The accessors copy
 * these values out under the same lock. `useFor…` writes the endpoint URLs and credentials into
 * the environment's defaults, so it must run before the clients are used.
 */
#include "social_network_servers.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/crypto.h"
#include "platform/digest.h"
#include "platform/environment.h"
#include "platform/http_client.h"
#include "sharing/sharing_settings.h"

namespace testing_support {

namespace {

// The items of an "OAuth k="v", …" header.
platform::QueryItems authorizationItems(const std::string& header) {
    platform::QueryItems items;
    // A header in any other scheme yields no items, which verified() reports as an incomplete
    // header.
    if (header.rfind("OAuth ", 0) != 0) return items;
    std::string rest = header.substr(6);
    std::size_t at = 0;
    while (at < rest.size()) {
        // Example: for rest `a="1", b="2"`, equals is 1 and close is 4, giving a=1; at becomes 5,
        // the next name `, b` is stripped to `b`, and its value is 2. If either quote is missing,
        // the rest of the header is ignored.
        const auto equals = rest.find("=\"", at);
        const auto close = rest.find('"', equals + 2);
        if (equals == std::string::npos || close == std::string::npos) break;
        std::string name = rest.substr(at, equals - at);
        name.erase(0, name.find_first_not_of(", "));
        // The server library has already decoded the header's escapes.
        items.emplace_back(name, rest.substr(equals + 2, close - equals - 2));
        at = close + 1;
    }
    return items;
}

// A missing item reads as empty, so comparing it with a nonempty expected value fails.
std::string value(const platform::QueryItems& items, const std::string& name) {
    return platform::queryValue(items, name).value_or("");
}

// A 200 reply with a form-encoded body, the shape in which both token steps answer.
CannedReply form(const std::string& body) {
    return CannedReply{200, body, "application/x-www-form-urlencoded"};
}

}  // namespace

// The handler calls back into this object; server_ is the last member declared, so every other
// member is constructed before a request can arrive.
OAuth1Server::OAuth1Server()
    : server_([this](const ReceivedRequest& request) { return answer(request); }) {}

void OAuth1Server::useForTwitter() const {
    auto& defaults = *platform::env().defaults;
    defaults.setString(sharing::kTwitterRequestTokenUrlKey, url("/oauth/request_token"));
    defaults.setString(sharing::kTwitterAuthorizeUrlKey, url("/oauth/authorize"));
    defaults.setString(sharing::kTwitterAccessTokenUrlKey, url("/oauth/access_token"));
    defaults.setString(sharing::kTwitterStatusUpdateUrlKey, url("/1.1/statuses/update.json"));
    defaults.setString(sharing::kTwitterConsumerKeyKey, kConsumerKey);
    defaults.setString(sharing::kTwitterConsumerSecretKey, kConsumerSecret);
}

// Each accessor returns a copy taken under the lock, so the caller's vector cannot change while
// requests are being answered.
std::vector<std::string> OAuth1Server::statuses() const {
    std::lock_guard lock(mutex_);
    return statuses_;
}

std::vector<std::string> OAuth1Server::problems() const {
    std::lock_guard lock(mutex_);
    return problems_;
}

std::string OAuth1Server::callback() const {
    std::lock_guard lock(mutex_);
    return callback_;
}

int OAuth1Server::refusedCount() const {
    std::lock_guard lock(mutex_);
    return refused_;
}

std::optional<platform::QueryItems> OAuth1Server::verified(const ReceivedRequest& request,
                                                           const std::string& tokenSecret) {
    const auto oauth = authorizationItems(request.header("Authorization"));
    const auto offered = platform::queryValue(oauth, "oauth_signature");
    if (!offered || value(oauth, "oauth_consumer_key") != kConsumerKey ||
        value(oauth, "oauth_signature_method") != "HMAC-SHA1" ||
        value(oauth, "oauth_version") != "1.0" || value(oauth, "oauth_timestamp").empty()) {
        problems_.push_back(request.path + ": incomplete Authorization header");
        return std::nullopt;
    }
    // insert reports false for a nonce seen before, so a replayed request is refused even when its
    // signature is valid. The nonce is recorded before the signature is checked, so it is used up
    // even if the signature turns out wrong.
    if (!nonces_.insert(value(oauth, "oauth_nonce")).second) {
        problems_.push_back(request.path + ": nonce used twice");
        return std::nullopt;
    }
    // The parameters: the form's and the header's but the signature, encoded, sorted, joined.
    std::vector<std::string> pairs;
    auto add = [&](const platform::QueryItems& items) {
        for (const auto& [name, text] : items) {
            if (name != "oauth_signature")
                pairs.push_back(platform::percentEncode(name) + "=" +
                                platform::percentEncode(text));
        }
    };
    // Form items come from the decoded body and are re-encoded, so the base string uses a single
    // encoding whatever the client sent.
    add(platform::parseQuery(request.body));
    add(oauth);
    std::sort(pairs.begin(), pairs.end());
    std::string joined;
    for (const auto& pair : pairs) joined += (joined.empty() ? "" : "&") + pair;
    // The base string joins the method, the encoded URL of this server for the path, and the
    // encoded parameter string, with '&' between them.
    const std::string base = request.method + "&" + platform::percentEncode(url(request.path)) +
                             "&" + platform::percentEncode(joined);
    // The key is the consumer secret and the token secret joined by '&'. In the request-token step
    // the token secret is empty, which leaves a trailing '&'.
    const std::string key = std::string(kConsumerSecret) + "&" + tokenSecret;
    const std::string expected = platform::crypto::base64Encode(platform::crypto::hmacSha1(
        platform::crypto::bytesOf(key), platform::crypto::bytesOf(base)));
    if (expected != *offered) {
        problems_.push_back(request.path + ": wrong signature");
        return std::nullopt;
    }
    return oauth;
}

CannedReply OAuth1Server::answer(const ReceivedRequest& request) {
    std::lock_guard lock(mutex_);
    // Every refusal is counted, so tests can wait for it with refusedCount().
    const auto refuse = [this] {
        ++refused_;
        return CannedReply{401, "{\"errors\":[{\"code\":32}]}", "application/json"};
    };
    // The authorize page is not signed. It checks only the request token, then redirects to the
    // callback recorded at the request-token step, adding the verifier.
    if (request.method == "GET" && request.path == "/oauth/authorize") {
        if (value(request.queryItems, "oauth_token") != kRequestToken) return refuse();
        return CannedReply{302,
                           "",
                           "text/plain",
                           {{"Location", callback_ + "?oauth_token=" + kRequestToken +
                                             "&oauth_verifier=" + kVerifier}}};
    }
    if (request.path == "/oauth/request_token") {
        const auto oauth = verified(request, "");
        // A request-token request without oauth_callback is refused, because the authorize step
        // needs that callback for its redirect; each new request token replaces callback_.
        if (!oauth || value(*oauth, "oauth_callback").empty()) return refuse();
        callback_ = value(*oauth, "oauth_callback");
        return form(std::string("oauth_token=") + kRequestToken +
                    "&oauth_token_secret=request-secret-1&oauth_callback_confirmed=true");
    }
    if (request.path == "/oauth/access_token") {
        // The access-token step is verified with the request token's secret handed out above, so a
        // client that leaves that secret out of its key fails verification.
        const auto oauth = verified(request, "request-secret-1");
        if (!oauth || value(*oauth, "oauth_token") != kRequestToken ||
            value(*oauth, "oauth_verifier") != kVerifier) {
            return refuse();
        }
        return form(std::string("oauth_token=") + kAccessToken +
                    "&oauth_token_secret=" + kAccessSecret + "&screen_name=" + kScreenName);
    }
    if (request.path == "/1.1/statuses/update.json") {
        const auto oauth = verified(request, kAccessSecret);
        if (!oauth || value(*oauth, "oauth_token") != kAccessToken) return refuse();
        // The status is decoded from the form, so tests compare it directly with the text the
        // client was given.
        statuses_.push_back(value(platform::parseQuery(request.body), "status"));
        return CannedReply{200, "{\"id_str\":\"1\"}", "application/json"};
    }
    return CannedReply{404, "", "text/plain"};
}

OAuth2GraphServer::OAuth2GraphServer()
    : server_([this](const ReceivedRequest& request) { return answer(request); }) {}

void OAuth2GraphServer::useForFacebook() const {
    auto& defaults = *platform::env().defaults;
    defaults.setString(sharing::kFacebookAuthorizeUrlKey, url("/dialog/oauth"));
    defaults.setString(sharing::kFacebookGraphUrlKey, url("/"));
    defaults.setString(sharing::kFacebookAppIdKey, kAppId);
}

std::vector<std::string> OAuth2GraphServer::posts() const {
    std::lock_guard lock(mutex_);
    return posts_;
}

std::vector<std::string> OAuth2GraphServer::problems() const {
    std::lock_guard lock(mutex_);
    return problems_;
}

CannedReply OAuth2GraphServer::answer(const ReceivedRequest& request) {
    std::lock_guard lock(mutex_);
    const auto refuse = [this](const std::string& why) {
        problems_.push_back(why);
        return CannedReply{400, "{\"error\":{\"message\":\"" + why + "\"}}", "application/json"};
    };
    // The authorize page requires an S256 proof key and a loopback redirect URI. It then remembers
    // the challenge and redirect URI for the exchange and redirects with the code, echoing the
    // state percent-encoded.
    if (request.method == "GET" && request.path == "/dialog/oauth") {
        const auto& items = request.queryItems;
        if (value(items, "client_id") != kAppId) return refuse("unknown application");
        if (value(items, "response_type") != "code" ||
            value(items, "code_challenge_method") != "S256" ||
            value(items, "code_challenge").empty()) {
            return refuse("no proof key");
        }
        // rfind at position 0 tests for a prefix.
        if (value(items, "redirect_uri").rfind("http://127.0.0.1:", 0) != 0)
            return refuse("redirect to another machine");
        challenge_ = value(items, "code_challenge");
        redirectUri_ = value(items, "redirect_uri");
        return CannedReply{302,
                           "",
                           "text/plain",
                           {{"Location", redirectUri_ + "?code=" + kCode + "&state=" +
                                             platform::percentEncode(value(items, "state"))}}};
    }
    const auto body = platform::parseQuery(request.body);
    // The exchange recomputes the challenge from the verifier: SHA-256, then base64, then '+' and
    // '/' mapped to '-' and '_' and the trailing '=' removed. The 32-byte digest encodes to 44
    // characters with one '=' and is trimmed to 43. The code, app id and redirect URI must also
    // match the authorize request.
    if (request.method == "POST" && request.path == "/oauth/access_token") {
        std::string proof = platform::crypto::base64Encode(
            platform::crypto::sha256(platform::crypto::bytesOf(value(body, "code_verifier"))));
        std::replace(proof.begin(), proof.end(), '+', '-');
        std::replace(proof.begin(), proof.end(), '/', '_');
        proof.erase(proof.find_last_not_of('=') + 1);
        if (value(body, "code") != kCode || value(body, "client_id") != kAppId ||
            value(body, "redirect_uri") != redirectUri_ || proof != challenge_) {
            return refuse("the code exchange does not match the sign-in");
        }
        return CannedReply{200,
                           std::string("{\"access_token\":\"") + kAccessToken +
                               "\",\"token_type\":\"bearer\",\"expires_in\":5184000}",
                           "application/json"};
    }
    // Posting needs the exact bearer header; the message is read from the form body parsed above.
    if (request.method == "POST" && request.path == "/me/feed") {
        if (request.header("Authorization") != std::string("Bearer ") + kAccessToken)
            return refuse("no valid access token");
        posts_.push_back(value(body, "message"));
        return CannedReply{200, "{\"id\":\"1_2\"}", "application/json"};
    }
    return CannedReply{404, "", "text/plain"};
}

std::string followSignInPage(const std::string& url) {
    platform::CurlHttpClient browser;
    platform::HttpRequest page;
    page.url = url;
    // The Location header is read from the page's own reply. Without one, nothing more is
    // requested and an empty string is returned.
    const auto shown = browser.perform(page);
    platform::HttpRequest redirect;
    redirect.url = shown.header("Location").value_or("");
    if (redirect.url.empty()) return {};
    // This request delivers the code or verifier to the program's listener; its reply is ignored.
    browser.perform(redirect);
    return redirect.url;
}

}  // namespace testing_support
