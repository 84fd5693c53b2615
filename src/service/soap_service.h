#pragma once

#include <memory>
#include <optional>
#include <string>

#include "service/soap_delegate.h"
#include "service/soap_value.h"

// Where and how the requests of one service go: endpoint, namespace, credentials for an
// authentication challenge, SOAP headers, and the receiver of last resort. Main thread.
class SoapService {
  public:
    virtual ~SoapService() = default;

    std::string serviceUrl;
    std::string nameSpace;
    std::string username;
    std::string password;
    std::optional<SoapDictionary> headers;
    bool logging = false;
    std::shared_ptr<SoapDelegate> defaultHandler;
};
