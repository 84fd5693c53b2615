#pragma once

#include <memory>
#include <string>

#include "platform/http_client.h"
#include "platform/url.h"
#include "service/per_environment.h"
#include "sharing/browser_sign_in.h"

namespace sharing {

// What the clients of the social networks have in common: one live client per network and
// environment, the sign-in in the browser and why it last failed, form posts whose answers come
// back in the order they were sent and never reach a destroyed client, and the confirmation of a
// hand-picked share. Main thread only.
class NetworkClient {
  public:
    NetworkClient(const NetworkClient&) = delete;
    NetworkClient& operator=(const NetworkClient&) = delete;

    // Why the last sign-in failed; empty when it did not.
    const std::string& lastError() const { return lastError_; }

  protected:
    // `network` names the client in the log and keys the order of its answers. A second live
    // client of one network is a programming error.
    explicit NetworkClient(std::string network);
    ~NetworkClient();

    // The environment's client of this kind, made at the first call.
    template <typename Client>
    static Client& sharedClient() {
        auto& instance = perEnvironmentState<std::shared_ptr<Client>>();
        if (!instance) instance = std::make_shared<Client>();
        return *instance;
    }

    // POSTs `form` to `url`, with the header "Authorization: `authorization`" unless that is
    // empty. A URL that may not carry credentials (neither HTTPS nor this machine) or a missing
    // HTTP client sends nothing: `completion` then gets the error on the run loop, and the
    // result is null.
    std::shared_ptr<platform::HttpExchange> postForm(const std::string& url,
                                                     const platform::QueryItems& form,
                                                     const std::string& authorization,
                                                     platform::HttpClient::Completion completion);
    // Keeps and logs why the sign-in failed, and ends it.
    void recordSignInFailure(const std::string& why);
    void clearSignInFailure() { lastError_.clear(); }
    // A share the user picked by hand (`alertKey` set) is confirmed with an alert, once.
    static void confirmHandPickedShare(const char* alertKey, const char* title,
                                       const char* message);

    BrowserSignIn signIn_;
    // The sign-in's exchange, cancelled when the client goes.
    std::shared_ptr<platform::HttpExchange> exchange_;

  private:
    std::string network_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::string lastError_;
};

}  // namespace sharing
