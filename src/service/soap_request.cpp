/*
 * Runs one SOAP call from start to finish. create builds a request either from a service, taking
 * its endpoint, credentials, logging and default receiver, or from a bare URL. send checks the
 * address and reachability, then starts a POST on the environment's HTTP client, whose callback
 * keeps the request alive until handleReply runs. handleReply turns transport and authentication
 * failures into errors and hands a body to connectionDidFinishLoading, which parses it and
 * separates faults, server errors and results, using resultOf to build the value named by
 * deserializeTo_. Errors and results leave through deliver, which prefers the action, then the
 * handler, then the default handler.
 */
#include "service/soap_request.h"

#include "platform/environment.h"
#include "platform/log.h"
#include "platform/url.h"
#include "service/service_settings.h"
#include "service/soap.h"
#include "service/soap_fault.h"

namespace {

// Replies of the service are handed back in the order its requests were sent.
constexpr const char* kHttpCaller = "veltrano";

}  // namespace

// True only for an error in the reachability domain, which send reports before going on with the
// exchange, so an action can tell that warning apart from the outcome that follows it.
bool isReachabilityWarning(const SoapOutcome& outcome) {
    const auto* error = std::get_if<platform::Error>(&outcome);
    return error && error->domain == kReachabilityErrorDomain;
}

// The service's serviceUrl becomes the address; the receiver of last resort, logging and the
// account are copied onto the new request afterwards.
std::shared_ptr<SoapRequest> SoapRequest::create(std::shared_ptr<SoapDelegate> handler,
                                                 SoapAction action, const SoapService& service,
                                                 std::string soapAction, std::string postData,
                                                 SoapDeserializeTo deserializeTo) {
    auto request = create(std::move(handler), std::move(action), service.serviceUrl,
                          std::move(soapAction), std::move(postData), std::move(deserializeTo));
    request->defaultHandler = service.defaultHandler;
    request->logging = service.logging;
    request->username = service.username;
    request->password = service.password;
    return request;
}

std::shared_ptr<SoapRequest> SoapRequest::create(std::shared_ptr<SoapDelegate> handler,
                                                 SoapAction action, std::string urlString,
                                                 std::string soapAction, std::string postData,
                                                 SoapDeserializeTo deserializeTo) {
    // The constructor is private, so std::make_shared cannot reach it; create is the one way to
    // get a request already owned by a shared_ptr, which shared_from_this in send requires.
    std::shared_ptr<SoapRequest> request(new SoapRequest());
    request->handler_ = std::move(handler);
    request->action_ = std::move(action);
    request->url_ = std::move(urlString);
    request->soapAction_ = std::move(soapAction);
    request->postData_ = std::move(postData);
    request->deserializeTo_ = std::move(deserializeTo);
    return request;
}

void SoapRequest::send() {
    if (!handler_) handler_ = std::make_shared<SoapHandler>();
    auto& environment = platform::env();
    const auto url = platform::parseHttpUrl(url_);
    // A URL that does not parse skips this check and ends below with the connection error instead.
    if (url && !platform::mayCarryCredentials(*url)) {
        deliverError(
            {kSoapRequestErrorDomain, kCredentialsNeedHttpsCode, kCredentialsNeedHttpsMessage});
        return;
    }
    // Neither reachability error returns: e.g. with no network the receiver first gets code 400 in
    // the reachability domain, and then the exchange still starts and a second outcome follows.
    // With no parsed URL, the host error (410) is followed by the connection error (404).
    if (environment.reachability && !environment.reachability->networkAvailable()) {
        deliverError(
            {kReachabilityErrorDomain, kNetworkNotAvailableCode, kNetworkNotAvailableMessage});
    } else if (environment.reachability &&
               (!url || !environment.reachability->hostReachable(url->host))) {
        deliverError({kReachabilityErrorDomain, kHostNotAvailableCode, kHostNotAvailableMessage});
    }
    if (logging) platform::log("Loading: " + url_);
    if (!url || !environment.http) {
        deliverError({kSoapRequestErrorDomain, kCouldNotCreateConnectionCode,
                      kCouldNotCreateConnectionMessage});
        return;
    }
    platform::HttpRequest request;
    request.method = "POST";
    request.url = url_;
    // The SOAPAction header is sent only when one was given; the content type is always text/xml.
    if (!soapAction_.empty()) request.headers.emplace_back("SOAPAction", soapAction_);
    request.headers.emplace_back("Content-Type", "text/xml");
    request.body = postData_;
    // The account is offered only as an answer to an authentication challenge, not as a header of
    // its own.
    request.challengeCredentials = platform::HttpCredentials{username, password};
    request.caller = kHttpCaller;
    // The callback's copy of shared_from_this() keeps the request alive until the reply is
    // handled; exchange_ is kept for cancel() and isRunning().
    exchange_ = environment.http->start(std::move(request), environment.runLoop,
                                        [self = shared_from_this()](platform::HttpResult result) {
                                            self->handleReply(std::move(result));
                                        });
}

bool SoapRequest::cancel() {
    // False when send never started an exchange; otherwise whatever the exchange's own cancel
    // answers.
    return exchange_ && exchange_->cancel();
}

void SoapRequest::handleReply(platform::HttpResult result) {
    // A transport error wins over a rejected authentication, and only when neither occurred is the
    // body read, whatever its status.
    if (result.error) {
        deliverError(*result.error);
    } else if (result.authenticationRejected) {
        deliverError(
            {kSoapRequestErrorDomain, kCouldNotAuthenticateCode, kCouldNotAuthenticateMessage});
    } else {
        connectionDidFinishLoading(result.body, result.status);
    }
}

template <typename Value>
void SoapRequest::deliver(const Value& value, void (SoapDelegate::*receiver)(const Value&)) {
    // An action gets the value wrapped as the matching SoapOutcome alternative; the empty
    // alternative never comes from here, only from the fault branch below.
    if (action_) {
        action_(value);
    } else if (handler_) {
        (handler_.get()->*receiver)(value);
    } else if (defaultHandler) {
        (defaultHandler.get()->*receiver)(value);
    }
}

void SoapRequest::deliverError(const platform::Error& error) {
    deliver(error, &SoapDelegate::onerror);
    if (logging) platform::log("Error: " + error.description);
}

// Walks root, then Body, then the first child (the response element), then that element's first
// child (the result element); any missing step leaves the later ones empty.
SoapValue SoapRequest::resultOf(const platform::xml::Document& document) const {
    const auto body = Soap::getNode(document.root(), "Body");
    const auto response = body ? body->childAt(0) : std::nullopt;
    const auto resultElement = response ? response->childAt(0) : std::nullopt;
    if (std::holds_alternative<std::monostate>(deserializeTo_)) {
        // Generic mode deserializes the whole response element, not just the result element.
        return response ? Soap::deserialize(*response) : SoapValue();
    }
    if (const auto* prototype = std::get_if<std::shared_ptr<SoapObject>>(&deserializeTo_)) {
        if (!resultElement || !*prototype) return {};
        return (*prototype)->newWithNode(*resultElement);
    }
    if (resultElement && resultInspector_) resultInspector_(*resultElement);
    const auto firstChild = resultElement ? resultElement->childAt(0) : std::nullopt;
    // E.g. a result element holding the text "true" with type name "BOOL" converts that text; a
    // missing result element or child converts an empty string.
    return Soap::convert(firstChild ? firstChild->stringValue() : std::string(),
                         std::get<std::string>(deserializeTo_));
}

void SoapRequest::connectionDidFinishLoading(const std::string& receivedData, long status) {
    constexpr long kFirstSuccess = 200;
    constexpr long kLastSuccess = 299;
    // Only statuses 200 through 299 count as success; e.g. 500 gives an error whose code is 500
    // and whose message ends in " (HTTP 500)".
    const bool failed = status < kFirstSuccess || status > kLastSuccess;
    const platform::Error serverError{
        kSoapRequestErrorDomain, status,
        std::string(kServerErrorMessage) + " (HTTP " + std::to_string(status) + ")"};
    platform::Error parseError;
    const auto document = platform::xml::Document::parse(receivedData, &parseError);
    if (!document) {
        // An unparsable body reports the server error when the status already failed, and
        // otherwise the parser's own error.
        deliverError(failed ? serverError : parseError);
        return;
    }
    const auto fault = SoapFault::faultWithXMLDocument(*document);
    // A fault comes with an error status; any other reply with one is the server's failure,
    // whatever its body says.
    if (failed && !fault) {
        deliverError(serverError);
        return;
    }
    if (fault) {
        // An action gets only the empty outcome, and no fault is logged in that case; the fault
        // record goes only to onfault.
        if (action_) {
            action_(std::monostate{});
        } else {
            if (handler_) {
                handler_->onfault(*fault);
            } else if (defaultHandler) {
                defaultHandler->onfault(*fault);
            }
            if (logging) platform::log("Fault: " + fault->description());
        }
    } else {
        deliver(resultOf(*document), &SoapDelegate::onload);
    }
    // After a result or a fault, both receivers are dropped so nothing more reaches them; the
    // error returns above skip this block, including the clearing of the social-sharing choice and
    // the notification.
    handler_.reset();
    action_ = nullptr;
    auto& environment = platform::env();
    environment.defaults->removeObject(kSelectSocialActivityKey);
    environment.defaults->synchronize();
    environment.notifications->post(kRemoveLoadingViewNotification);
}
