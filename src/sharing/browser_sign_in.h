#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/redirect_receiver.h"
#include "platform/ui/navigation_controller.h"

namespace sharing {

// One sign-in to a social network in the user's browser: the network's page opens in a new tab,
// a screen in front tells the user to finish there, and the network's redirect to this machine
// brings the answer back. Ending the sign-in (or starting another) stops listening and takes the
// screen away. Main thread only.
class BrowserSignIn {
  public:
    static constexpr const char* kWaitTitleKey = "sharing.signin.wait.title";
    static constexpr const char* kWaitTextKey = "sharing.signin.wait.text";
    static constexpr const char* kDonePageText =
        "Quenta has your answer. You can close this tab and go back to Quenta.";

    using Redirected = std::function<void(platform::QueryItems)>;

    ~BrowserSignIn();

    // Listens for the redirect to `path`; false (and why) when no port can be had.
    bool listen(const std::string& path, Redirected redirected, std::string& error);
    std::string redirectUri() const;
    // Opens `url` in the browser and, when there is a presenting stack, shows the waiting screen
    // on it. False when the URL cannot be handed to the browser.
    bool openInBrowser(const std::string& url, platform::ui::NavigationController* presenter);
    void finish();
    bool isWaiting() const { return receiver_ != nullptr; }

  private:
    std::unique_ptr<platform::RedirectReceiver> receiver_;
    std::weak_ptr<platform::ui::ViewController> screen_;
};

// Unpadded Base64url, as proof keys and states travel in URLs.
std::string base64Url(const std::vector<std::uint8_t>& bytes);
// A fresh random text for nonces, states and verifiers: `bytes` random bytes in Base64url.
std::string randomToken(std::size_t bytes);

}  // namespace sharing
