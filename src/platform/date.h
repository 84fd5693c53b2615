#pragma once

#include <compare>

namespace platform {

// Seconds, as a real number. Durations and offsets between dates use this type.
using TimeInterval = double;

// A point in time: seconds since 1970-01-01 00:00:00 UTC. Fractions of a second are kept.
class Date {
public:
    constexpr Date() = default;
    constexpr explicit Date(TimeInterval secondsSince1970) : seconds_(secondsSince1970) {}

    static constexpr Date fromTimeIntervalSince1970(TimeInterval seconds) { return Date(seconds); }

    constexpr TimeInterval timeIntervalSince1970() const { return seconds_; }
    constexpr TimeInterval timeIntervalSinceDate(Date other) const { return seconds_ - other.seconds_; }
    constexpr Date dateByAddingTimeInterval(TimeInterval seconds) const { return Date(seconds_ + seconds); }

    constexpr auto operator<=>(const Date&) const = default;

private:
    TimeInterval seconds_ = 0;
};

}  // namespace platform
