/*
 * Controls which fixes and errors reach the delegate. Each start and stop bumps a generation
 * counter, and work posted from other threads carries the generation it was made in, so a task
 * that runs after a stop or a restart is dropped. A fix reaches the delegate only after the
 * coordinate check and the distance filter.
 */
#include "platform/location_service.h"

#include "platform/environment.h"
#include "platform/log.h"

namespace platform {

bool passesDistanceFilter(const Location& fix, const std::optional<Location>& lastDelivered,
                          double metres) {
    // kDistanceFilterNone is -1, so it falls under metres <= 0. With a 10 m filter, a fix 7 m away
    // is dropped and lastDelivered stays put, so later distances are still measured from the last
    // fix delivered.
    return !lastDelivered || metres <= 0 || fix.distanceFromLocation(*lastDelivered) >= metres;
}

void LocationService::startUpdatingLocation() {
    if (updating_) return;
    updating_ = true;
    // The new generation is set before beginUpdates, so work queued in an earlier cycle can no
    // longer match.
    ++generation_;
    // Clearing the last fix means the first fix of each cycle always passes the filter and has no
    // previous fix.
    lastDelivered_.reset();
    // The run loop is stored before beginUpdates, because a source may start posting as soon as it
    // begins.
    runLoop_ = env().runLoop;
    beginUpdates();
}

void LocationService::stopUpdatingLocation() {
    if (!updating_) return;
    updating_ = false;
    ++generation_;
    endUpdates();
}

void LocationService::deliverLocation(const Location& location) {
    if (!updating_) return;
    if (!location.hasValidCoordinate()) {
        log("positioning: a fix without a valid coordinate was dropped");
        return;
    }
    if (!passesDistanceFilter(location, lastDelivered_, distanceFilter_)) return;
    // The old fix is copied before it is overwritten, so the delegate receives it as `previous`.
    const std::optional<Location> previous = lastDelivered_;
    lastDelivered_ = location;
    if (delegate_) delegate_->didUpdateToLocation(location, previous);
}

void LocationService::deliverError(const Error& error) {
    if (!updating_) return;
    if (delegate_) delegate_->didFailWithError(error);
}

void LocationService::postIfCurrent(std::uint64_t generation,
                                    std::function<void(LocationService&)> work) {
    // The weak reference keeps a queued task from holding the service alive. The lock and the
    // checks run on the loop's thread, where updating_ and generation_ are changed.
    runLoop_->post([weakSelf = weak_from_this(), generation, work = std::move(work)] {
        auto self = weakSelf.lock();
        if (self && self->updating_ && self->generation_ == generation) work(*self);
    });
}

void LocationService::postLocation(std::uint64_t generation, const Location& location) {
    postIfCurrent(generation,
                  [location](LocationService& self) { self.deliverLocation(location); });
}

void LocationService::postError(std::uint64_t generation, const Error& error) {
    postIfCurrent(generation, [error](LocationService& self) { self.deliverError(error); });
}

}  // namespace platform
