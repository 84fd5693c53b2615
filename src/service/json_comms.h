#pragma once

#include <optional>
#include <string>

#include "platform/error.h"
#include "platform/http_client.h"

inline constexpr const char* kJSONCommsErrorDomain = "QUENTAGPSCOMMS";
inline constexpr const char* kPasswordResetResource = "profileSync/passwordReset";

// One JSON document sent to a named resource of the maker's web API, the reply's text back. The
// exchange blocks the calling thread (up to 60 seconds). Server certificates are checked.
// Basic authentication is used only when both user name and password are set, and only over
// HTTPS (or plain HTTP to this machine): otherwise nothing is sent. Nothing is kept between
// requests.
class SMJSONComms {
  public:
    SMJSONComms();

    // Protocol, host, context and resource joined into the request URL; without a context,
    // protocol, host and resource.
    std::string urlForService(const std::string& service) const;

    // The reply body when the status is 200, else the empty text. A failed exchange also fills
    // `error` (domain "QUENTAGPSCOMMS", the HTTP status as code, 0 when no reply came).
    std::string sendJSONMessageWithService(const std::string& service, const std::string& json,
                                           std::optional<platform::Error>* error = nullptr) const;
    // With a fresh object; `credentials` (a profile's e-mail and password) for basic
    // authentication when given.
    static std::string sendJSONMessageWithService(
        const std::string& service, const std::string& json,
        const std::optional<platform::HttpCredentials>& credentials,
        std::optional<platform::Error>* error);

    const std::string& protocol() const { return protocol_; }
    void setProtocol(std::string value) { protocol_ = std::move(value); }
    const std::string& host() const { return host_; }
    void setHost(std::string value) { host_ = std::move(value); }
    const std::string& context() const { return context_; }
    void setContext(std::string value) { context_ = std::move(value); }
    const std::string& method() const { return method_; }
    void setMethod(std::string value) { method_ = std::move(value); }
    const std::string& basicAuthUsername() const { return basicAuthUsername_; }
    void setBasicAuthUsername(std::string value) { basicAuthUsername_ = std::move(value); }
    const std::string& basicAuthPassword() const { return basicAuthPassword_; }
    void setBasicAuthPassword(std::string value) { basicAuthPassword_ = std::move(value); }

  private:
    std::string protocol_ = "https";
    std::string host_;
    std::string context_ = "remote/webresources";
    std::string method_ = "POST";
    std::string basicAuthUsername_;
    std::string basicAuthPassword_;
};
