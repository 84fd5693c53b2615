/*
 * Replays a fixed list of track points as a location service by chaining one-shot run-loop timers.
 * beginUpdates anchors the start to the next point and the clock's time; each timer delivers one
 * point and schedules the next after the recorded gap divided by the speed factor. next_ survives
 * endUpdates, so a restart continues where the replay stopped.
 */
#include "platform/track_replay_source.h"

#include <algorithm>
#include <sstream>

#include "platform/environment.h"

namespace platform {

std::string replayDescription(const std::string& scheme, const std::filesystem::path& file,
                              ReplaySpeed speed) {
    std::ostringstream description;
    // For example "gpx:/tmp/a.gpx,speed=2"; a factor of 1 adds nothing.
    description << scheme << ":" << file.string();
    if (speed.asFastAsPossible) {
        description << ",speed=max";
    } else if (speed.factor != 1) {
        description << ",speed=" << speed.factor;
    }
    return description.str();
}

std::shared_ptr<TrackReplaySource> TrackReplaySource::make(std::vector<TrackPoint> points,
                                                           ReplaySpeed speed,
                                                           std::string description) {
    return std::shared_ptr<TrackReplaySource>(
        new TrackReplaySource(std::move(points), speed, std::move(description)));
}

TrackReplaySource::TrackReplaySource(std::vector<TrackPoint> points, ReplaySpeed speed,
                                     std::string description)
    : points_(std::move(points)), speed_(speed), description_(std::move(description)) {
    // Zero, negative and NaN factors (!(x > 0) is true for NaN) become 1, keeping the later
    // division by the factor finite.
    if (!(speed_.factor > 0)) speed_.factor = 1;
}

TrackReplaySource::~TrackReplaySource() {
    if (timer_) timer_->invalidate();
}

void TrackReplaySource::beginUpdates() {
    if (next_ >= points_.size()) return;
    // Each start re-anchors: offsets are measured from the point about to be delivered.
    startOffset_ = points_[next_].offset;
    startDate_ = env().clock->now();
    scheduleNext(0);
}

void TrackReplaySource::endUpdates() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void TrackReplaySource::scheduleNext(TimeInterval delay) {
    std::weak_ptr<LocationService> weakSelf = weak_from_this();
    // The timer holds only a weak pointer, so a pending timer does not keep the source alive; the
    // cast is needed because weak_from_this yields the base LocationService.
    timer_ = env().runLoop->scheduleTimer(delay, false, [weakSelf](Timer&) {
        if (auto self = weakSelf.lock()) static_cast<TrackReplaySource&>(*self).deliverNext();
    });
}

void TrackReplaySource::deliverNext() {
    if (next_ >= points_.size()) return;
    const TrackPoint& point = points_[next_++];
    Location live = point.location;
    // As fast as possible, a start at T with the anchor offset 30 gives the point at offset 45 the
    // time T+15.
    live.timestamp =
        speed_.asFastAsPossible
            ? startDate_.dateByAddingTimeInterval(point.offset - startOffset_.value_or(0))
            : env().clock->now();
    const auto generation = updateGeneration();
    deliverLocation(live);
    // The delegate may have stopped (and restarted) updates from inside the callback.
    if (generation != updateGeneration() || next_ >= points_.size()) return;
    // Out-of-order offsets are clamped to a zero wait; a 10 s gap at factor 2 waits 5 s.
    const TimeInterval gap = std::max(0.0, points_[next_].offset - point.offset);
    scheduleNext(speed_.asFastAsPossible ? 0 : gap / speed_.factor);
}

}  // namespace platform
