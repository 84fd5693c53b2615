#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/activity.h"
#include "data/activity_configuration.h"
#include "data/activity_dao.h"
#include "data/timed_segment.h"
#include "feedback/activity_audio_feedback.h"
#include "platform/notification_center.h"
#include "platform/run_loop.h"
#include "platform/ui/alert_view.h"
#include "recording/activity_splits.h"
#include "recording/auto_pause_observer.h"
#include "stats/real_time_activity_stats.h"
#include "stats/real_time_context.h"

// The seven flags the recording screens render, in the order they are listed.
struct ActivityButtonState {
    bool gpsButtonVisible = false;
    bool startButtonEnabled = false;
    bool pauseButtonEnabled = false;
    bool cameraButtonEnabled = false;
    bool startButtonIsStop = false;
    bool pauseButtonIsResume = false;
    bool startButtonTitleChangedToRestart = false;

    bool operator==(const ActivityButtonState&) const = default;
};

// The state machine of one recording: waiting for a fix, ready (with an optional spoken start
// countdown), recording, paused and stop requested. It creates the activity, opens a timed
// segment at every start and resume and closes it at every pause or stop, keeps the stored
// summary and the kilometre and mile splits current while recording, saves or discards, pauses
// on the low-battery event, saves when a workout is complete, and takes back an activity a
// previous run left unfinished (`cleanUpRecordings` finds it). Each state change is published
// with "ButtonStatsUpdate".
//
// The recording screen owns the recorder (create it with `initWithActivityConfig`) and calls
// `killTimers` when it goes away; the recorder owns its statistics context, hub, spoken feedback
// and auto-pause observer. `globalActivityRecorder` is the newest recorder still alive. Main
// thread only: the 0.1 s statistics tick and the 1 s countdown tick run on the main run loop,
// and the notifications it handles arrive there. Store records belong to the main thread's
// context.
class SMActivityRecorder : public platform::ui::AlertViewDelegate,
                           public std::enable_shared_from_this<SMActivityRecorder> {
  public:
    // The recording state codes, also stored on activities and segments.
    enum : std::int64_t {
        kActivityStateWaitingOnGps = SMActivity::kStateWaitingOnGps,
        kActivityStateEmpty = SMActivity::kStateEmpty,
        kActivityStateRecording = SMActivity::kStateRecording,
        kActivityStateComplete = SMActivity::kStateComplete,
        kActivityStatePaused = SMActivity::kStatePaused,
        kActivityStateSoftStop = SMActivity::kStateSoftStop,
    };
    static constexpr platform::TimeInterval kStatisticsTickInterval = 0.1;
    static constexpr platform::TimeInterval kCountDownTickInterval = 1.0;
    // The countdown setting holds the chosen length minus this.
    static constexpr int kCountDownSettingOffset = 5;
    static constexpr const char* kLowBatteryAlertTitleKey = "dashboard.lowBattery.Alert.Title";
    static constexpr const char* kLowBatteryAlertMessageKey = "dashboard.lowBattery.Alert.Message";
    static constexpr const char* kLowBatteryAlertCancelButtonTitleKey =
        "dashboard.lowBattery.Alert.CancelButton.Title";
    static constexpr const char* kIncompleteActivityLog =
        "Found incomplete activity; did we crash?";

    static std::shared_ptr<SMActivityRecorder> initWithActivityConfig(
        SMActivityConfiguration activityConfig);
    static std::shared_ptr<SMActivityRecorder> globalActivityRecorder();
    ~SMActivityRecorder() override;
    SMActivityRecorder(const SMActivityRecorder&) = delete;
    SMActivityRecorder& operator=(const SMActivityRecorder&) = delete;

    // Offers the first unfinished recorded activity of any profile ("incomplete_Activity_Found")
    // and marks every later unfinished one finished. Called once at start-up.
    static void cleanUpRecordings();

    // --- the buttons ---
    void startStopButtonPressed();
    void pauseResumeButtonPressed();
    void saveActivityPressed();
    void discardActivityPressed();
    void cancelStopPressed() { resumeAfterSoftStop(); }
    // `image`: the picture's encoded bytes. Stored only while recording and once the current
    // segment has a sample to place it at; returns whether it was.
    bool cameraButtonPressed(const std::string& image);
    void killTimers();

    // --- the transitions behind them ---
    void start();
    void startActivity();
    void pause();
    void softStop();
    void resumeAfterSoftStop();
    void hardStop();
    void discard();

    // --- what the timers and notifications call ---
    void countDownTimerCall();
    void timerNotify();
    void locationChanged();
    void statsChanged();
    void contextSaved(const platform::Notification& note);
    void workoutComplete();
    void minimumBatteryLevelReached();
    void incompleteActivityStarted();
    void setbuttonState();
    void alertView(platform::ui::AlertView& alert, int clickedButtonAtIndex) override;

    std::int64_t state() const { return state_; }
    // No side effects: the buttons are not recomputed.
    void setState(std::int64_t state) { state_ = state; }
    std::int64_t softStopPreviousState() const { return softStopPreviousState_; }
    ActivityButtonState buttonState() const { return buttonState_; }
    const std::shared_ptr<SMActivity>& currentActivity() const { return currentActivity_; }
    void setCurrentActivity(std::shared_ptr<SMActivity> activity) {
        currentActivity_ = std::move(activity);
    }
    const std::shared_ptr<SMTimedSegment>& currentTimedSegment() const {
        return currentTimedSegment_;
    }
    const SMActivityConfiguration& currentActivityConfigSet() const { return activityConfig_; }
    const std::shared_ptr<SMRealTimeActivityStats>& realTimeActivityStats() const {
        return realTimeActivityStats_;
    }
    const std::shared_ptr<SMRealTimeContext>& realTimeContext() const { return realTimeContext_; }
    SMActivityAudioFeedback& audioFeedback() { return *audioFeedback_; }
    SMAutoPauseObserver& autoPauseObserver() { return *autoPauseObserver_; }
    const SMActivitySplits& activitySplits() const { return splits_; }
    int countDownTimeElapsed() const { return countDownTimeElapsed_; }
    int totalCountDownInterval() const { return totalCountDownInterval_; }
    bool isCountDownInProgress() const { return isCountDownInProgress_; }
    bool isIncompleteActivityStarted() const { return isIncompleteActivityStarted_; }
    bool hasStatisticsTimer() const { return timer_ != nullptr; }
    bool hasCountDownTimer() const { return countDownTimer_ != nullptr; }
    // The low-battery alert last shown, for the screens (and tests) to answer.
    const std::shared_ptr<platform::ui::AlertView>& lowBatteryAlert() const {
        return lowBatteryAlert_;
    }

  private:
    explicit SMActivityRecorder(SMActivityConfiguration activityConfig);
    void setCountDownInProgress(bool inProgress);
    void scheduleStatisticsTimer();
    void storeEndDate(bool flushAtOnce);
    std::shared_ptr<SMTimedSegment> openTimedSegment(platform::Date startTime);
    static void invalidate(std::shared_ptr<platform::Timer>& timer);

    std::int64_t state_ = kActivityStateWaitingOnGps;
    std::int64_t softStopPreviousState_ = 0;
    std::shared_ptr<SMActivity> currentActivity_;
    std::shared_ptr<SMTimedSegment> currentTimedSegment_;
    SMActivityConfiguration activityConfig_;
    SMActivityDAO activityDAO_;
    std::shared_ptr<SMRealTimeContext> realTimeContext_;
    std::shared_ptr<SMRealTimeActivityStats> realTimeActivityStats_;
    std::unique_ptr<SMActivityAudioFeedback> audioFeedback_;
    std::unique_ptr<SMAutoPauseObserver> autoPauseObserver_;
    ActivityButtonState buttonState_;
    std::shared_ptr<platform::Timer> timer_;
    std::shared_ptr<platform::Timer> countDownTimer_;
    SMActivitySplits splits_;
    int countDownTimeElapsed_ = -1;
    int totalCountDownInterval_ = 0;
    bool isCountDownInProgress_ = false;
    bool isIncompleteActivityStarted_ = false;
    std::shared_ptr<platform::ui::AlertView> lowBatteryAlert_;
    std::vector<platform::ObserverToken> observers_;
};
