/*
 * Runs an interval workout as a state machine advanced once per recalculation: warmup, then the
 * pace intervals of the workout's interval training, then cooldown, then completion. The step
 * methods share the current interval, a three-slot window of previous and upcoming intervals, and
 * the duration and distance at which the current interval started. Transitions are announced
 * through the shared sound player. Warmup and cooldown appear as a temporary timed interval made
 * through the workout store and deleted again by dropPhaseInterval, which the destructor and
 * resetStats also call.
 */
#include "stats/interval_training_real_time_stats.h"

#include "data/pace_interval.h"
#include "data/work_out_dao.h"
#include "data/workout.h"
#include "stats/unit_factors.h"
#include "voice/sound_player.h"

namespace {

constexpr double kSecondsPerMinute = 60;

// `when` of an interval announcement.
constexpr int kFirstInterval = 0;
constexpr int kNextInterval = 1;
constexpr int kFinalInterval = 2;

}  // namespace

SMIntervalTrainingRealTimeStats::SMIntervalTrainingRealTimeStats(
    std::shared_ptr<SMRealTimeContext> realTimeContext)
    : realTimeContext_(std::move(realTimeContext)) {
    // Read once. Without an interval training, every recalculation returns at once.
    if (const auto& workout = realTimeContext_->currentActivityConfig().workoutInContext()) {
        intervalTraining_ = workout->intervalTraining();
    }
    if (intervalTraining_) {
        paceIntervals_ = SMWorkOutDAO().getPaceIntervalsForInterval(intervalTraining_);
    }
    soundPlayer_ = SMSoundPlayer::getSharedSoundPlayer();
    resetStats();
}

SMIntervalTrainingRealTimeStats::~SMIntervalTrainingRealTimeStats() {
    dropPhaseInterval();
}

void SMIntervalTrainingRealTimeStats::resetStats() {
    dropPhaseInterval();
    intervalTrainingState_ = kNotStarted;
    for (auto& slot : previous_) slot.reset();
    for (auto& slot : future_) slot.reset();
    currentInterval_.reset();
    finalInterval_ = false;
    initOfIntervalComplete_ = false;
    currentIntervalTimeStart_ = 0;
    currentIntervalDistanceStart_ = 0;
}

void SMIntervalTrainingRealTimeStats::triggerRecalculationOfStats() {
    if (!intervalTraining_ || !realTimeContext_->currentActivity()) return;
    switch (intervalTrainingState_) {
        case kNotStarted:
        case kWarmup:
            warmupStep();
            break;
        case kIntervals:
            intervalStep();
            break;
        case kCooldown:
            cooldownStep();
            break;
        default:
            break;
    }
}

std::shared_ptr<SMPaceInterval> SMIntervalTrainingRealTimeStats::getPaceIntervalAtIndex(
    std::int64_t index) const {
    // Indexes wrap around the list. Example: with 3 intervals, index 7 is pass 2, position 1.
    // Passes 0 to repeatFreq are allowed, so repeatFreq 1 plays the list twice and index 6 returns
    // null; kRepeatForever never runs out.
    const auto count = static_cast<std::int64_t>(paceIntervals_.size());
    if (count == 0 || index < 0) return nullptr;
    const std::int64_t pass = index / count;
    const std::int64_t repeatFreq = intervalTraining_ ? intervalTraining_->repeatFreq() : 0;
    if (repeatFreq != SMIntervalTraining::kRepeatForever && pass > repeatFreq) return nullptr;
    return paceIntervals_[static_cast<std::size_t>(index - pass * count)];
}

void SMIntervalTrainingRealTimeStats::warmupStep() {
    // Warmup minutes become seconds. A zero warmup goes straight to intervals without an
    // announcement, and the intervals are set up on the next pass.
    const double warmup = static_cast<double>(intervalTraining_->warmuptime()) * kSecondsPerMinute;
    if (intervalTraining_->warmuptime() == 0) {
        intervalTrainingState_ = kIntervals;
        return;
    }
    // The warmup is announced only on the first pass.
    if (intervalTrainingState_ == kNotStarted) {
        intervalTrainingState_ = kWarmup;
        soundPlayer_->sayAction(voice::kActionWarmup);
        soundPlayer_->sayStat(voice::kUntitledDuration, warmup, -1, 0);
        soundPlayer_->playFile();
    }
    // The placeholder lets the display show the warmup as a timed interval.
    if (!currentInterval_) showPhaseAsInterval(warmup);
    const double duration = realTimeContext_->currentActivity()->duration();
    // Warmup is measured against the activity's total duration. Example: 5 minutes is 300 s, so at
    // 280 s it shows 20 s left, and exactly 300 s still counts as warmup.
    if (warmup >= duration) {
        timeToNextInterval_ = warmup - duration;
        return;
    }
    // The placeholder is removed first, so the next intervalStep finds no current interval and
    // sets up the first real one.
    dropPhaseInterval();
    intervalTrainingState_ = kIntervals;
    soundPlayer_->sayAction(voice::kActionWarmup);
    soundPlayer_->sayAction(voice::kActionCompleted);
    soundPlayer_->playFile();
}

void SMIntervalTrainingRealTimeStats::intervalStep() {
    if (!currentInterval_) {
        // initOfIntervalComplete_ makes setup run only once per reset.
        if (!initOfIntervalComplete_) setUpIntervals();
        return;
    }
    if (currentIntervalIsComplete()) advanceInterval();
}

void SMIntervalTrainingRealTimeStats::setUpIntervals() {
    initOfIntervalComplete_ = true;
    currentInterval_ = getPaceIntervalAtIndex(0);
    if (!currentInterval_) return;
    const auto& activity = realTimeContext_->currentActivity();
    // Start marks are taken from the activity totals, so each interval measures only its own
    // share.
    currentIntervalTimeStart_ = activity->duration();
    currentIntervalDistanceStart_ = activity->kmDistance();
    // Looks three intervals ahead. An empty first slot means the first interval is also the last.
    for (int slot = 0; slot < 3; ++slot) future_[slot] = getPaceIntervalAtIndex(slot + 1);
    currentIntervalNo_ = 0;
    if (!future_[0]) finalInterval_ = true;
    soundPlayer_->sayPaceInterval(*currentInterval_, kFirstInterval);
    soundPlayer_->playFile();
}

bool SMIntervalTrainingRealTimeStats::currentIntervalIsComplete() {
    const auto& activity = realTimeContext_->currentActivity();
    const double amount = currentInterval_->amount().value_or(0.0);
    switch (currentInterval_->type()) {
        case SMPaceInterval::kKilometreInterval:
        case SMPaceInterval::kMileInterval: {
            // Distance since the interval start is in kilometres and is converted to miles for a
            // mile interval, because the amount is in the interval's own unit.
            double covered = activity->kmDistance() - currentIntervalDistanceStart_;
            if (currentInterval_->type() == SMPaceInterval::kMileInterval)
                covered /= stats::kKilometresPerMile;
            const bool complete = covered >= amount;
            distanceToNextInterval_ = complete ? 0.0f : static_cast<float>(amount - covered);
            return complete;
        }
        case SMPaceInterval::kTimedInterval: {
            const double elapsed = activity->duration() - currentIntervalTimeStart_;
            const bool complete = elapsed >= amount;
            // The time left is shown one second lower. Example: amount 60 and 20 s elapsed give
            // 39.
            timeToNextInterval_ = complete ? 0.0 : amount - elapsed - 1;
            return complete;
        }
        default:
            return false;
    }
}

void SMIntervalTrainingRealTimeStats::advanceInterval() {
    const auto& activity = realTimeContext_->currentActivity();
    ++currentIntervalNo_;
    // Both windows shift by one. The new last future slot is index currentIntervalNo_ + 3, which
    // keeps it three ahead of the new current interval.
    previous_[0] = previous_[1];
    previous_[1] = previous_[2];
    previous_[2] = currentInterval_;
    currentInterval_ = future_[0];
    currentIntervalTimeStart_ = activity->duration();
    currentIntervalDistanceStart_ = activity->kmDistance();
    future_[0] = future_[1];
    future_[1] = future_[2];
    future_[2] = getPaceIntervalAtIndex(currentIntervalNo_ + 3);
    // An exhausted list moves straight into cooldown in the same pass.
    if (!currentInterval_) {
        cooldownStep();
        return;
    }
    if (!future_[0]) finalInterval_ = true;
    soundPlayer_->sayPaceInterval(*currentInterval_, future_[0] ? kNextInterval : kFinalInterval);
    soundPlayer_->playFile();
}

void SMIntervalTrainingRealTimeStats::cooldownStep() {
    const double cooldown =
        static_cast<double>(intervalTraining_->cooldownTime()) * kSecondsPerMinute;
    if (intervalTraining_->cooldownTime() == 0) {
        finish();
        return;
    }
    if (intervalTrainingState_ == kIntervals) {
        intervalTrainingState_ = kCooldown;
        // The cooldown is timed from this mark, not from the start of the activity.
        currentIntervalTimeStart_ = realTimeContext_->currentActivity()->duration();
        soundPlayer_->sayAction(voice::kActionCooldown);
        soundPlayer_->sayStat(voice::kUntitledDuration, cooldown, -1, 0);
        soundPlayer_->playFile();
    }
    if (intervalTrainingState_ != kCooldown) return;
    if (!currentInterval_) showPhaseAsInterval(cooldown);
    const double elapsed =
        realTimeContext_->currentActivity()->duration() - currentIntervalTimeStart_;
    // Example: a 2-minute cooldown is 120 s. At 100 s elapsed it shows 20 s left, and it finishes
    // once more than 120 s have passed.
    if (elapsed <= cooldown) {
        timeToNextInterval_ = cooldown - elapsed;
        return;
    }
    finish();
}

void SMIntervalTrainingRealTimeStats::showPhaseAsInterval(double seconds) {
    // The placeholder is a slow timed interval of `seconds`, so the display treats the phase like
    // an interval. Its progress is tracked by warmupStep and cooldownStep, not by
    // currentIntervalIsComplete.
    phaseInterval_ = SMWorkOutDAO().createTempPaceInterval();
    phaseInterval_->setAmount(seconds);
    phaseInterval_->setPace(SMPaceInterval::kSlowPace);
    phaseInterval_->setType(SMPaceInterval::kTimedInterval);
    currentInterval_ = phaseInterval_;
}

void SMIntervalTrainingRealTimeStats::dropPhaseInterval() {
    if (!phaseInterval_) return;
    // currentInterval_ is cleared only while it still is the placeholder, so a real interval is
    // never lost.
    if (currentInterval_ == phaseInterval_) currentInterval_.reset();
    SMWorkOutDAO().deleteTempPaceInterval(phaseInterval_);
    phaseInterval_.reset();
}

void SMIntervalTrainingRealTimeStats::finish() {
    dropPhaseInterval();
    intervalTrainingState_ = kNotStarted;
    stats::announceWorkoutComplete(*soundPlayer_);
}
