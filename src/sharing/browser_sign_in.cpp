/*
 * Runs one browser sign-in at a time. listen replaces any earlier receiver with a new local
 * redirect receiver. openInBrowser hands the network's URL to the browser and pushes a waiting
 * screen. finish, which the destructor also calls, drops the receiver and pops the waiting screen.
 * Free helpers turn random bytes into unpadded Base64url tokens.
 */
#include "sharing/browser_sign_in.h"

#include "platform/crypto.h"
#include "platform/environment.h"
#include "platform/ui/application.h"
#include "platform/ui/message_view_controller.h"

namespace sharing {

BrowserSignIn::~BrowserSignIn() {
    finish();
}

bool BrowserSignIn::listen(const std::string& path, Redirected redirected, std::string& error) {
    // Any sign-in still in progress is ended first, so only one receiver listens.
    finish();
    receiver_ = std::make_unique<platform::RedirectReceiver>(platform::env().runLoop, path,
                                                             kDonePageText, std::move(redirected));
    if (receiver_->start(error)) return true;
    // A failed start leaves no receiver, so isWaiting reports false.
    receiver_.reset();
    return false;
}

std::string BrowserSignIn::redirectUri() const {
    return receiver_ ? receiver_->redirectUri() : std::string();
}

bool BrowserSignIn::openInBrowser(const std::string& url,
                                  platform::ui::NavigationController* presenter) {
    if (!platform::ui::Application::shared().openURL(url)) return false;
    if (presenter) {
        auto screen = std::make_shared<platform::ui::MessageViewController>(
            platform::localizedString(kWaitTitleKey), platform::localizedString(kWaitTextKey));
        // Only a weak reference is kept; the navigation stack holds the screen.
        screen_ = screen;
        presenter->pushViewController(screen);
    }
    return true;
}

void BrowserSignIn::finish() {
    receiver_.reset();
    const auto screen = screen_.lock();
    screen_.reset();
    auto* navigation = screen ? screen->navigationController() : nullptr;
    // The screen is popped only while it is still on top, so a screen pushed over it is left
    // alone.
    if (navigation && &navigation->topViewController() == screen.get())
        navigation->popViewControllerAnimated();
}

std::string base64Url(const std::vector<std::uint8_t>& bytes) {
    std::string text = platform::crypto::base64Encode(bytes);
    for (auto& c : text) {
        if (c == '+') c = '-';
        if (c == '/') c = '_';
    }
    while (!text.empty() && text.back() == '=') text.pop_back();
    return text;
}

std::string randomToken(std::size_t bytes) {
    return base64Url(platform::crypto::randomBytes(bytes));
}

}  // namespace sharing
