#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "local_http_server.h"
#include "platform/form_encoding.h"
#include "platform/url.h"

namespace testing_support {

// Twitter as far as Quenta uses it, on 127.0.0.1: the three steps of an OAuth 1.0a sign-in and
// status updates. It checks the HMAC-SHA1 signature of every request with its own reading of the
// Authorization header, refuses a wrong one (401) and a nonce used before, and keeps what it
// found wrong in `problems()`.
class OAuth1Server {
  public:
    static constexpr const char* kConsumerKey = "test-consumer-key-0001";
    static constexpr const char* kConsumerSecret = "test-consumer-secret-0000000000000001";
    static constexpr const char* kRequestToken = "request-token-1";
    static constexpr const char* kVerifier = "verifier-1";
    static constexpr const char* kAccessToken = "access-token-1";
    static constexpr const char* kAccessSecret = "access-secret-1";
    static constexpr const char* kScreenName = "quenta_runner";

    OAuth1Server();
    std::string url(const std::string& path) const { return server_.url(path); }
    // Points the Twitter settings of the installed environment at this server.
    void useForTwitter() const;

    std::vector<std::string> statuses() const;
    std::vector<std::string> problems() const;
    int refusedCount() const;
    // Where the last request token asked the answer to go.
    std::string callback() const;

  private:
    CannedReply answer(const ReceivedRequest& request);
    // The oauth_ items of a request whose signature holds for `tokenSecret`; nothing otherwise.
    std::optional<platform::QueryItems> verified(const ReceivedRequest& request,
                                                 const std::string& tokenSecret);

    mutable std::mutex mutex_;
    std::set<std::string> nonces_;
    std::string callback_;
    std::vector<std::string> statuses_;
    std::vector<std::string> problems_;
    int refused_ = 0;
    LocalHttpServer server_;
};

// Facebook as far as Quenta uses it: the sign-in page (which redirects to the program with a
// code), the code's exchange for an access token with a proof key (S256), and the graph request
// "me/feed" with the bearer token.
class OAuth2GraphServer {
  public:
    static constexpr const char* kAppId = "123456789012345";
    static constexpr const char* kCode = "code-1";
    static constexpr const char* kAccessToken = "facebook-token-1";

    OAuth2GraphServer();
    std::string url(const std::string& path) const { return server_.url(path); }
    void useForFacebook() const;

    std::vector<std::string> posts() const;
    std::vector<std::string> problems() const;

  private:
    CannedReply answer(const ReceivedRequest& request);

    mutable std::mutex mutex_;
    std::string challenge_;
    std::string redirectUri_;
    std::vector<std::string> posts_;
    std::vector<std::string> problems_;
    LocalHttpServer server_;
};

// What a user's browser does with a sign-in page: loads it and follows its redirect, which ends
// at the program's own listener. Returns the redirect's target.
std::string followSignInPage(const std::string& url);

}  // namespace testing_support
