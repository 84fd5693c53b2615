/*
 * Gives wall-clock seconds with fractions, and a manual clock that only moves forward.
 */
#include "platform/clock.h"

#include <chrono>

namespace platform {

Date SystemClock::now() const {
    using namespace std::chrono;
    const auto sinceEpoch = system_clock::now().time_since_epoch();
    return Date(duration<double>(sinceEpoch).count());
}

// The compare-and-swap retries until the stored time is at least the requested one, so setters on
// several threads never move it back.
void ManualClock::setNow(Date date) {
    double current = now_.load();
    while (date.timeIntervalSince1970() > current &&
           !now_.compare_exchange_weak(current, date.timeIntervalSince1970())) {
    }
}

}  // namespace platform
