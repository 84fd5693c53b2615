#pragma once

#include "platform/error.h"
#include "service/soap_fault.h"
#include "service/soap_value.h"

// A receiver of what a request ends with: a result, a transport or parse error, or a fault.
// Called on the thread that drives the main run loop. The base does nothing with any of them,
// so it also serves as the receiver of requests that have no other.
class SoapDelegate {
  public:
    virtual ~SoapDelegate() = default;
    virtual void onload(const SoapValue&) {}
    virtual void onerror(const platform::Error&) {}
    virtual void onfault(const SoapFault&) {}
};

using SoapHandler = SoapDelegate;
