/*
 * Builds an HTTP request from the object's fields, sends it through the environment's HTTP client
 * and reduces the result to the reply text. The static overload makes a fresh object for each
 * call, with the host read from the service settings.
 */
#include "service/json_comms.h"

#include "platform/environment.h"
#include "platform/url.h"
#include "service/service_settings.h"

namespace {

constexpr double kTimeoutSeconds = 60.0;
constexpr long kStatusOk = 200;

}  // namespace

SMJSONComms::SMJSONComms() : host_(serviceSetting(kApiHostKey, kDefaultApiHost)) {}

std::string SMJSONComms::urlForService(const std::string& service) const {
    if (context_.empty()) return protocol_ + "://" + host_ + "/" + service;
    return protocol_ + "://" + host_ + "/" + context_ + "/" + service;
}

std::string SMJSONComms::sendJSONMessageWithService(const std::string& service,
                                                    const std::string& json,
                                                    std::optional<platform::Error>* error) const {
    platform::HttpRequest request;
    request.method = method_;
    request.url = urlForService(service);
    request.timeoutSeconds = kTimeoutSeconds;
    request.headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}};
    request.body = json;
    // Both must be non-empty; with only one set, the request goes out without credentials.
    if (!basicAuthUsername_.empty() && !basicAuthPassword_.empty()) {
        const auto url = platform::parseHttpUrl(request.url);
        // When the URL cannot be parsed or may not carry credentials, the call fails with code 0
        // before anything is sent.
        if (!url || !platform::mayCarryCredentials(*url)) {
            if (error)
                *error = platform::Error{kJSONCommsErrorDomain, 0, kCredentialsNeedHttpsMessage};
            return {};
        }
        request.basicCredentials =
            platform::HttpCredentials{basicAuthUsername_, basicAuthPassword_};
    }
    const auto result = platform::env().http->perform(request);
    // For a failed exchange the error code is the status the client reported.
    if (result.error) {
        if (error)
            *error =
                platform::Error{kJSONCommsErrorDomain, result.status, result.error->description};
        return {};
    }
    // A reply other than 200 gives the empty text without filling error.
    return result.status == kStatusOk ? result.body : std::string();
}

std::string SMJSONComms::sendJSONMessageWithService(
    const std::string& service, const std::string& json,
    const std::optional<platform::HttpCredentials>& credentials,
    std::optional<platform::Error>* error) {
    SMJSONComms comms;
    // Without credentials the fresh object sends no authentication.
    if (credentials) {
        comms.setBasicAuthUsername(credentials->username);
        comms.setBasicAuthPassword(credentials->password);
    }
    return comms.sendJSONMessageWithService(service, json, error);
}
