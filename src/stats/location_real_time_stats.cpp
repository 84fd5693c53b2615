/*
 * Keeps the recording's list of fixes and its latest fix in step with the shared context. Both
 * resets rebuild the list from nothing, and both update paths go through one helper that copies
 * the context's fix and appends it only while recording.
 */
#include "stats/location_real_time_stats.h"

SMLocationRealTimeStats::SMLocationRealTimeStats(std::shared_ptr<SMRealTimeContext> realTimeContext)
    : realTimeContext_(std::move(realTimeContext)) {
    resetStats();
}

void SMLocationRealTimeStats::resetStats() {
    allLocationDataOldestFirst_.clear();
    currentLocation_.reset();
    const auto& fix = realTimeContext_->currentLocation();
    if (fix && realTimeContext_->isRecording()) {
        currentLocation_ = fix;
        allLocationDataOldestFirst_.push_back(*fix);
    }
}

void SMLocationRealTimeStats::resetStatsWithIncompleteActivity(
    const std::shared_ptr<SMActivity>& activity) {
    allLocationDataOldestFirst_.clear();
    currentLocation_.reset();
    if (!activity) return;
    for (const auto& sample :
         realTimeContext_->activityDAO().getOrderGPSDataForActivity(activity, true)) {
        allLocationDataOldestFirst_.push_back(sample->getCLLocation());
    }
}

void SMLocationRealTimeStats::takeOverContextLocation() {
    const auto& fix = realTimeContext_->currentLocation();
    // Comparing with the fix already taken stops a pass that brings no new fix from appending the
    // same one again.
    if (!fix || fix == currentLocation_) return;
    currentLocation_ = fix;
    if (realTimeContext_->isRecording()) allLocationDataOldestFirst_.push_back(*fix);
}
