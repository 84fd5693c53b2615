#pragma once

#include <algorithm>

namespace platform {

// Delays between attempts to reach something that went away: the first delay, then twice the
// one before, never more than the maximum; a success starts over. Seconds.
class Backoff {
  public:
    Backoff(double initial, double maximum)
        : initial_(initial), maximum_(maximum), next_(initial) {}

    double nextDelay() {
        const double delay = next_;
        next_ = std::min(maximum_, next_ * 2);
        return delay;
    }
    void reset() { next_ = initial_; }

  private:
    double initial_;
    double maximum_;
    double next_;
};

}  // namespace platform
