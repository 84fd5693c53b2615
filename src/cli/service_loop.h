#pragma once

#include <functional>
#include <ostream>

#include "platform/environment.h"
#include "service/soap_request.h"

namespace cli {

// Runs the program's run loop while a training-log exchange is under way: `start` begins it and
// calls the finish function it is given once it is over. Gives up after `seconds`; returns
// whether the exchange finished.
bool runUntil(platform::Environment& environment,
              const std::function<void(const std::function<void()>& finish)>& start,
              double seconds = 120);

// Whether `outcome` is only the warning of the reachability pre-check, which comes before the
// real answer of the same exchange; it is then told on `err` and the caller goes on waiting.
bool reportReachabilityWarning(const SoapOutcome& outcome, std::ostream& err);

}  // namespace cli
