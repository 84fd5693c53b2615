#pragma once

#include <functional>

#include "platform/environment.h"

namespace cli {

// Runs the program's run loop while a training-log exchange is under way: `start` begins it and
// calls the finish function it is given once it is over. Gives up after `seconds`; returns
// whether the exchange finished.
bool runUntil(platform::Environment& environment,
              const std::function<void(const std::function<void()>& finish)>& start,
              double seconds = 120);

}  // namespace cli
