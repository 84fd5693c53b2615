#include "stats/race_against_real_time_stats.h"

#include <algorithm>
#include <cmath>

#include "data/activity_configuration.h"
#include "stats/unit_factors.h"
#include "voice/sound_player.h"

namespace {

constexpr double kFullPercentage = 100.0;

// The share of the track's time the competitor may take. Without a positive, finite share (a
// track of no duration, or a goal as long as the track or longer) the replay would stand still
// or run backwards, so it runs in real time instead.
float speedUpOf(double trackDuration, std::int64_t goalAheadSeconds) {
    const float share =
        static_cast<float>((trackDuration - static_cast<double>(goalAheadSeconds)) / trackDuration);
    return std::isfinite(share) && share > 0.0f ? share : 1.0f;
}

// The pause time of `track` between the end of `from` and the start of `to`: the gap less the
// moving time of any segment in it (one without samples, which the replay never stops in).
double pausesBetween(const SMActivity& track, const SMTimedSegment& from,
                     const SMTimedSegment& to) {
    const auto pauseStart = from.endTime();
    const auto pauseEnd = to.startTime();
    if (!pauseStart || !pauseEnd) return 0;
    double pauses = pauseEnd->timeIntervalSinceDate(*pauseStart);
    for (const auto& between : track.timedSegments()) {
        const auto start = between->startTime();
        const auto end = between->endTime();
        if (start && end && *start >= *pauseStart && *end <= *pauseEnd) {
            pauses -= end->timeIntervalSinceDate(*start);
        }
    }
    return std::max(0.0, pauses);
}

}  // namespace

SMRaceAgainstRealTimeStats::SMRaceAgainstRealTimeStats(
    std::shared_ptr<SMRealTimeContext> realTimeContext)
    : realTimeContext_(std::move(realTimeContext)),
      workout_(realTimeContext_->currentActivityConfig().workoutInContext()) {
    if (workout_) raceAgainst_ = workout_->raceAgainst();
    if (raceAgainst_) track_ = raceAgainst_->track();
    if (track_) {
        trackStartTime_ = track_->startTime().value_or(platform::Date());
        percentageTrackFaster_ = speedUpOf(track_->duration(), raceAgainst_->goalAheadSeconds());
    }
    soundPlayer_ = SMSoundPlayer::getSharedSoundPlayer();
    resetStats();
}

void SMRaceAgainstRealTimeStats::resetStats() {
    competitorCurrentMetrics_.reset();
    aheadByDistance_ = 0;
    aheadByTime_ = 0;
    currentGPSDataNo_ = 0;
    currentElapsedTime_ = 0;
    trackElapsedTime_ = 0;
    timesegmentskiptime_ = 0;
    competitorPercentageComplete_ = 0;
    youPercentageComplete_ = 0;
    currentTimeSegment_.reset();

    competitorRealTimeContext_ = std::make_shared<SMRealTimeContext>(SMActivityConfiguration(
        realTimeContext_->currentActivityConfig().activityTypeInContext(), nullptr));
    competitorRealTimeContext_->updateActivityState(SMActivity::kStateRecording);

    allGPSdata_.clear();
    if (track_)
        allGPSdata_ = realTimeContext_->activityDAO().getOrderGPSDataForActivity(track_, true);
    if (!allGPSdata_.empty()) {
        const auto& first = allGPSdata_.front();
        currentTimeSegment_ = first->timedSegment();
        competitorRealTimeContext_->loadWithActivity(track_, currentTimeSegment_,
                                                     first->getCLLocation());
    }
    competitorCurrentMetrics_ =
        std::make_shared<SMGeneralRealTimeMetrics>(competitorRealTimeContext_);
    trackPlaybackTime_ = trackStartTime_;
}

void SMRaceAgainstRealTimeStats::triggerRecalculationOfStats() {
    const auto& activity = realTimeContext_->currentActivity();
    if (!activity || !track_) return;
    currentElapsedTime_ = activity->duration();
    updatePlaybackClock();
    advanceReplay();
    // A track without distance sets no finish: the user ends such a recording.
    if (track_->kmDistance() > 0 && activity->kmDistance() >= track_->kmDistance()) {
        stats::announceWorkoutComplete(*soundPlayer_);
    }
    updateStandings();
    updateCompetitorMetrics();
}

void SMRaceAgainstRealTimeStats::updatePlaybackClock() {
    const float slowDown = 1.0f / percentageTrackFaster_;
    trackElapsedTime_ = slowDown * currentElapsedTime_ + timesegmentskiptime_;
    trackPlaybackTime_ = trackStartTime_.dateByAddingTimeInterval(trackElapsedTime_);
}

void SMRaceAgainstRealTimeStats::advanceReplay() {
    const auto next = static_cast<std::size_t>(currentGPSDataNo_) + 1;
    if (next >= allGPSdata_.size()) return;
    const auto& sample = allGPSdata_[next];
    const auto segment = sample->timedSegment();
    if (segment != currentTimeSegment_) {
        // The track's pauses are not raced: the replay jumps over them.
        if (segment && currentTimeSegment_) {
            timesegmentskiptime_ += pausesBetween(*track_, *currentTimeSegment_, *segment);
        }
        currentTimeSegment_ = segment;
        updatePlaybackClock();
    }
    const auto captured = sample->timecaptured();
    if (captured && trackPlaybackTime_ > *captured) {
        competitorRealTimeContext_->updateWithTimedSegment(segment, sample->getCLLocation());
        ++currentGPSDataNo_;
    }
}

void SMRaceAgainstRealTimeStats::updateStandings() {
    const int unit = realTimeContext_->currentUnit();
    const double userKm = realTimeContext_->currentActivity()->kmDistance();
    const double trackKm = track_->kmDistance();
    const double trackDistance = stats::kilometresInUnit(trackKm, unit);
    const float competitorDistance = competitorCurrentMetrics_->statDistance();

    aheadByDistance_ =
        static_cast<float>(stats::kilometresInUnit(userKm, unit) - competitorDistance);
    aheadByTime_ = currentElapsedTime_ - competitorCurrentMetrics_->statTotalElapsedTime();
    // A track without distance gives no share to either racer rather than a division by zero.
    const bool measurable = trackKm > 0;
    competitorPercentageComplete_ =
        measurable ? static_cast<float>(competitorDistance / trackDistance * kFullPercentage) : 0;
    youPercentageComplete_ =
        measurable && userKm > 0 ? static_cast<float>(userKm / trackKm * kFullPercentage) : 0;
    competitorPercentageComplete_ =
        std::min(competitorPercentageComplete_, static_cast<float>(kFullPercentage));
}

void SMRaceAgainstRealTimeStats::updateCompetitorMetrics() {
    competitorCurrentMetrics_->setCurrentTime(trackPlaybackTime_);
    competitorCurrentMetrics_->clearRaceAgainst();
    if (competitorPercentageComplete_ <= kFullPercentage) {
        competitorCurrentMetrics_->triggerRecalculationOfStats();
    }
}
