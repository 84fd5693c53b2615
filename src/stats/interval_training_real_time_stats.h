#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "data/interval_training.h"
#include "data/pace_interval.h"
#include "stats/real_time_context.h"
#include "stats/workout_calculator.h"

class SMSoundPlayer;

// Leads the user through an interval training: an optional warm-up, the training's pace
// intervals run `repeatFreq` + 1 times (endlessly for SMIntervalTraining::kRepeatForever), an
// optional cool-down. Each phase and each new interval is announced through the shared sound
// player; at the end it says "workout summary, completed" and posts "WorkoutComplete".
//
// Progress comes from the activity's stored totals (`duration` in whole seconds, `kmDistance`).
// Distances left are in the current interval's own unit, times left in seconds. The warm-up and
// cool-down are shown as temporary intervals that belong to no object-store context. A training
// without pace intervals never leaves the interval phase. Main thread only.
class SMIntervalTrainingRealTimeStats : public stats::WorkoutCalculator {
  public:
    enum State { kNotStarted = 0, kWarmup = 1, kIntervals = 2, kCooldown = 3 };

    explicit SMIntervalTrainingRealTimeStats(std::shared_ptr<SMRealTimeContext> realTimeContext);
    ~SMIntervalTrainingRealTimeStats() override;

    void resetStats() override;
    void triggerRecalculationOfStats() override;

    // The interval at position `index` of the repeated sequence; null past its end.
    std::shared_ptr<SMPaceInterval> getPaceIntervalAtIndex(std::int64_t index) const;

    int intervalTrainingState() const { return intervalTrainingState_; }
    const std::shared_ptr<SMPaceInterval>& currentInterval() const { return currentInterval_; }
    // Slot 3 is the most recent of the previous intervals, slot 1 the next of the future ones.
    const std::shared_ptr<SMPaceInterval>& previousPaceIntervalSlot1() const {
        return previous_[0];
    }
    const std::shared_ptr<SMPaceInterval>& previousPaceIntervalSlot2() const {
        return previous_[1];
    }
    const std::shared_ptr<SMPaceInterval>& previousPaceIntervalSlot3() const {
        return previous_[2];
    }
    const std::shared_ptr<SMPaceInterval>& futurePaceIntervalSlot1() const { return future_[0]; }
    const std::shared_ptr<SMPaceInterval>& futurePaceIntervalSlot2() const { return future_[1]; }
    const std::shared_ptr<SMPaceInterval>& futurePaceIntervalSlot3() const { return future_[2]; }
    bool finalInterval() const { return finalInterval_; }
    double timeToNextInterval() const { return timeToNextInterval_; }
    float distanceToNextInterval() const { return distanceToNextInterval_; }
    int currentIntervalNo() const { return currentIntervalNo_; }
    const std::vector<std::shared_ptr<SMPaceInterval>>& paceIntervals() const {
        return paceIntervals_;
    }

  private:
    void warmupStep();
    void intervalStep();
    void setUpIntervals();
    bool currentIntervalIsComplete();
    void advanceInterval();
    void cooldownStep();
    // A temporary timed interval at slow pace standing for the warm-up or cool-down.
    void showPhaseAsInterval(double seconds);
    void dropPhaseInterval();
    void finish();

    std::shared_ptr<SMRealTimeContext> realTimeContext_;
    std::shared_ptr<SMIntervalTraining> intervalTraining_;
    std::vector<std::shared_ptr<SMPaceInterval>> paceIntervals_;
    std::shared_ptr<SMSoundPlayer> soundPlayer_;
    int intervalTrainingState_ = kNotStarted;
    bool initOfIntervalComplete_ = false;
    bool finalInterval_ = false;
    int currentIntervalNo_ = 0;
    std::shared_ptr<SMPaceInterval> currentInterval_;
    std::shared_ptr<SMPaceInterval> phaseInterval_;
    std::shared_ptr<SMPaceInterval> previous_[3];
    std::shared_ptr<SMPaceInterval> future_[3];
    double currentIntervalTimeStart_ = 0;
    double currentIntervalDistanceStart_ = 0;
    double timeToNextInterval_ = 0;
    float distanceToNextInterval_ = 0;
};
