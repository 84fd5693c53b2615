#pragma once

#include <atomic>

#include "platform/date.h"

namespace platform {

// The only source of "now" for the system. Any thread may ask.
class Clock {
public:
    virtual ~Clock() = default;
    virtual Date now() const = 0;
};

// Wall-clock time of the machine.
class SystemClock final : public Clock {
public:
    Date now() const override;
};

// Time that moves only when told to, for tests. It never goes backwards: a request to set an
// earlier time is ignored.
class ManualClock final : public Clock {
public:
    explicit ManualClock(Date start = Date(1'700'000'000.0)) : now_(start.timeIntervalSince1970()) {}

    Date now() const override { return Date(now_.load()); }
    void setNow(Date date);
    void advance(TimeInterval seconds) { setNow(now().dateByAddingTimeInterval(seconds)); }

private:
    std::atomic<double> now_;
};

}  // namespace platform
