/*
 * Base for the per-network clients. A process-wide registry keeps at most one live client per
 * network name. postForm sends URL-encoded POST requests, but refuses URLs that may not carry
 * credentials and the case of no HTTP client, reporting the refusal through the run loop. A shared
 * alive flag stops completions from reaching a destroyed client.
 */
#include "sharing/network_client.h"

#include <cassert>
#include <map>

#include "forms/ui_alerts.h"
#include "platform/environment.h"
#include "platform/form_encoding.h"
#include "platform/log.h"
#include "service/service_settings.h"
#include "sharing/sharing_keys.h"

namespace sharing {

namespace {

// A function-local static, keyed by network name and shared by every environment.
std::map<std::string, const NetworkClient*>& liveClients() {
    static std::map<std::string, const NetworkClient*> clients;
    return clients;
}

}  // namespace

NetworkClient::NetworkClient(std::string network) : network_(std::move(network)) {
    // A duplicate is logged and fails the assertion in debug builds. Otherwise the first client
    // stays registered and the second is not added.
    const bool first = liveClients().emplace(network_, this).second;
    if (!first) platform::log(kSecondSingletonMessage);
    assert(first && "a second client of one network");
}

NetworkClient::~NetworkClient() {
    *alive_ = false;
    if (exchange_) exchange_->cancel();
    // The entry is erased only when it points at this client, so destroying a duplicate leaves the
    // first one registered.
    if (const auto live = liveClients().find(network_);
        live != liveClients().end() && live->second == this) {
        liveClients().erase(live);
    }
}

std::shared_ptr<platform::HttpExchange> NetworkClient::postForm(
    const std::string& url, const platform::QueryItems& form, const std::string& authorization,
    platform::HttpClient::Completion completion) {
    auto& environment = platform::env();
    const auto parsed = platform::parseHttpUrl(url);
    platform::HttpResult refused;
    if (!parsed || !platform::mayCarryCredentials(*parsed)) {
        refused.error =
            platform::Error{platform::kHttpErrorDomain, 0, kCredentialsNeedHttpsMessage};
    } else if (!environment.http) {
        refused.error = platform::Error{platform::kHttpErrorDomain, 0, "no HTTP client"};
    }
    if (refused.error) {
        // Refusals reach the completion later through the run loop, never synchronously, and the
        // caller gets no exchange.
        environment.runLoop->post([completion, refused] { completion(refused); });
        return nullptr;
    }
    platform::HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.body = platform::formEncode(form);
    request.caller = network_;
    request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    // The Authorization header is added only when one is given.
    if (!authorization.empty()) request.headers.emplace_back("Authorization", authorization);
    return environment.http->start(std::move(request), environment.runLoop,
                                   [alive = alive_, completion](platform::HttpResult result) {
                                       if (*alive) completion(std::move(result));
                                   });
}

void NetworkClient::recordSignInFailure(const std::string& why) {
    lastError_ = why;
    platform::log(network_ + " sign-in failed: " + why);
    // Ending the sign-in stops the redirect receiver and removes the waiting screen.
    signIn_.finish();
}

void NetworkClient::confirmHandPickedShare(const char* alertKey, const char* title,
                                           const char* message) {
    auto& defaults = *platform::env().defaults;
    // The alert shows once per set flag, because the flag is removed and saved before it appears.
    if (!defaults.boolForKey(alertKey)) return;
    defaults.removeObject(alertKey);
    defaults.synchronize();
    SMUIAlerts::showAlertWithTitle(title, message, kOkUpperButton);
}

}  // namespace sharing
