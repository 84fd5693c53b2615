#pragma once

#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "platform/error.h"
#include "platform/http_client.h"
#include "platform/xml.h"
#include "service/soap_delegate.h"
#include "service/soap_object.h"
#include "service/soap_service.h"
#include "service/soap_value.h"

// What an action receives: nothing (the reply was a fault), an error, or the converted result.
using SoapOutcome = std::variant<std::monostate, platform::Error, SoapValue>;
// The caller's operation that receives the outcome.
using SoapAction = std::function<void(const SoapOutcome&)>;
// How the result element becomes a value: generically (empty), by filling a record like the
// prototype, or by converting its text to a primitive type name such as "BOOL".
using SoapDeserializeTo = std::variant<std::monostate, std::shared_ptr<SoapObject>, std::string>;

inline constexpr const char* kSoapRequestErrorDomain = "SoapRequest";
inline constexpr const char* kReachabilityErrorDomain = "SudzC";
inline constexpr const char* kNetworkNotAvailableMessage = "The network is not available";
inline constexpr const char* kHostNotAvailableMessage = "The host is not available";
inline constexpr const char* kCouldNotCreateConnectionMessage = "Could not create connection";
inline constexpr const char* kCouldNotAuthenticateMessage = "Could not authenticate this request";
// Followed by " (HTTP <status>)"; the error's code is the status.
inline constexpr const char* kServerErrorMessage = "The training-log service reported an error";
inline constexpr long kNetworkNotAvailableCode = 400;
inline constexpr long kHostNotAvailableCode = 410;
inline constexpr long kCouldNotCreateConnectionCode = 404;
inline constexpr long kCouldNotAuthenticateCode = 403;
inline constexpr long kCredentialsNeedHttpsCode = 426;
// Posted (without object) once a reply has been handled.
inline constexpr const char* kRemoveLoadingViewNotification = "REMOVE_LOADING_VIEW";
// A social-sharing choice that lasts until the next reply.
inline constexpr const char* kSelectSocialActivityKey = "SELECT_SOCIAL_ACTIVITY";

// The reachability pre-check's error, which an outcome of the same call follows.
bool isReachabilityWarning(const SoapOutcome& outcome);

// One SOAP call: posts the envelope, reads the reply and hands the outcome to the handler's
// action (or to `onload`/`onerror`/`onfault` when there is no action). The request keeps itself
// alive from `send` until it has finished. Main thread only: the exchange runs on the HTTP
// client's worker and its end is handled on the environment's run loop.
//
// Outcomes: an error value for transport, authentication and parse failures and for an HTTP
// error status without a SOAP fault (the reachability pre-check may report one first and still
// send); nothing to the action, or the fault record to `onfault`, for a SOAP fault; otherwise
// the converted result. Every call carries the account, so a plain-HTTP address of another
// machine gets an error and nothing is sent.
class SoapRequest : public std::enable_shared_from_this<SoapRequest> {
  public:
    static std::shared_ptr<SoapRequest> create(std::shared_ptr<SoapDelegate> handler,
                                               SoapAction action, const SoapService& service,
                                               std::string soapAction, std::string postData,
                                               SoapDeserializeTo deserializeTo);
    static std::shared_ptr<SoapRequest> create(std::shared_ptr<SoapDelegate> handler,
                                               SoapAction action, std::string urlString,
                                               std::string soapAction, std::string postData,
                                               SoapDeserializeTo deserializeTo);

    void send();
    // Stops a running exchange; returns whether there was one. Nobody is told.
    bool cancel();

    // Sees the result element before a primitive result is converted (the upload replies carry
    // more than their first value).
    void setResultInspector(std::function<void(const platform::xml::Node&)> inspector) {
        resultInspector_ = std::move(inspector);
    }

    const std::string& url() const { return url_; }
    const std::string& soapAction() const { return soapAction_; }
    const std::string& postData() const { return postData_; }
    bool isRunning() const { return exchange_ && !exchange_->isFinished(); }

    std::string username;
    std::string password;
    bool logging = false;
    std::shared_ptr<SoapDelegate> defaultHandler;

  private:
    SoapRequest() = default;
    void handleReply(platform::HttpResult result);
    void connectionDidFinishLoading(const std::string& receivedData, long status);
    void deliverError(const platform::Error& error);
    // To the action, else the handler's `receiver`, else the default handler's.
    template <typename Value>
    void deliver(const Value& value, void (SoapDelegate::*receiver)(const Value&));
    SoapValue resultOf(const platform::xml::Document& document) const;

    std::string url_;
    std::string soapAction_;
    std::string postData_;
    std::shared_ptr<SoapDelegate> handler_;
    SoapAction action_;
    SoapDeserializeTo deserializeTo_;
    std::function<void(const platform::xml::Node&)> resultInspector_;
    std::shared_ptr<platform::HttpExchange> exchange_;
};
