/*
 * Runs one activity recording as a state machine: waiting on GPS, empty (with an optional
 * count-down), recording, paused and soft stop, then back to waiting after a hard stop or discard.
 * Button handlers and notification observers call the transition methods. These store the
 * activity, its timed segments and GPS samples through activityDAO_, start or stop GPS recording,
 * and end in setbuttonState, which rewrites the button flags, hands the state to the real-time
 * context and posts a button update. The count-down and statistics timers hold only a weak
 * pointer, so they never call into a destroyed recorder. A save-throttle timestamp is shared by
 * every recorder.
 */
#include "recording/activity_recorder.h"

#include <algorithm>
#include <any>
#include <mutex>

#include "data/profile_dao.h"
#include "data/sm_defaults.h"
#include "platform/date_format.h"
#include "platform/environment.h"
#include "platform/log.h"
#include "platform/ui/application.h"
#include "recording/gps_location_manager.h"
#include "recording/gps_notifications.h"
#include "recording/gps_strength.h"
#include "recording/rate_me.h"
#include "recording/recorder_notifications.h"
#include "stats/stats_notifications.h"
#include "voice/profile_preference.h"
#include "voice/sound_player.h"
#include "voice/spoken_phrase.h"

namespace {

// Count-down length used when the profile preference holds no number of seconds.
constexpr int kDefaultCountDownSetting = 5;
// Every remaining second up to this is spoken; above it only the multiples of five.
constexpr int kSpokenEverySecondUpTo = 20;
constexpr int kSpokenStep = 5;
constexpr int kSpokenStepUpTo = 60;
// Names no unit word after the spoken number.
constexpr int kCountDownUnit = 12;
// Index of the alert button whose text fields are stored as user comments on the activity.
constexpr int kUserCommentsButtonIndex = 1;
// The statistics path saves the store at most this often.
constexpr double kSaveThrottleSeconds = 1;

// Weak, so the global handle never keeps a recorder alive; once the last owner lets go, lock()
// gives null.
std::weak_ptr<SMActivityRecorder>& globalRecorder() {
    static std::weak_ptr<SMActivityRecorder> recorder;
    return recorder;
}

// Seconds since 1970 of the last save from the statistics path, shared by all recorders.
double& lastStatisticsSave() {
    // Starts at 0, so the first statistics update always saves; the environment reset hook sets it
    // back to 0.
    static double last = 0;
    return last;
}

// Used only for the debug log; a value outside the known states gives the UNKNOWN name.
const char* stateName(std::int64_t state) {
    switch (state) {
        case SMActivityRecorder::kActivityStateWaitingOnGps:
            return "ACTIVITY_STATE_WAITING_ON_GPS";
        case SMActivityRecorder::kActivityStateEmpty:
            return "ACTIVITY_STATE_EMPTY";
        case SMActivityRecorder::kActivityStateRecording:
            return "ACTIVITY_STATE_RECORDING";
        case SMActivityRecorder::kActivityStateComplete:
            return "ACTIVITY_STATE_COMPLETE";
        case SMActivityRecorder::kActivityStatePaused:
            return "ACTIVITY_STATE_PAUSED";
        case SMActivityRecorder::kActivityStateSoftStop:
            return "ACTIVITY_STATE_SOFTSTOP";
        default:
            return "ACTIVITY_STATE_UNKNOWN";
    }
}

// Every time stored or compared here comes from the environment's clock, so replacing that clock
// moves all of them together.
platform::Date now() {
    return platform::env().clock->now();
}

std::optional<platform::Location> gpsCurrentLocation() {
    return SMGPSLocationManager::shared()->currentLocation();
}

// The object defaults to an empty std::any for notifications that carry nothing.
void post(const char* name, std::any object = {}) {
    platform::env().notifications->post(name, std::move(object));
}

}  // namespace

// call_once registers the reset hook once per process, however many recorders are made. The
// auto-pause observer is created after the shared_ptr exists because it needs the owning pointer,
// which the constructor cannot give.
std::shared_ptr<SMActivityRecorder> SMActivityRecorder::initWithActivityConfig(
    SMActivityConfiguration activityConfig) {
    static std::once_flag resetHook;
    std::call_once(resetHook,
                   [] { platform::Environment::addResetHook([] { lastStatisticsSave() = 0; }); });
    std::shared_ptr<SMActivityRecorder> recorder(new SMActivityRecorder(std::move(activityConfig)));
    globalRecorder() = recorder;
    recorder->autoPauseObserver_ =
        std::make_unique<SMAutoPauseObserver>(recorder, SMGPSLocationManager::shared());
    return recorder;
}

// Null when no recorder made by initWithActivityConfig is alive any more.
std::shared_ptr<SMActivityRecorder> SMActivityRecorder::globalActivityRecorder() {
    return globalRecorder().lock();
}

// The context is built first because the stats share it and the audio feedback shares both.
// setbuttonState runs last because it needs realTimeContext_.
SMActivityRecorder::SMActivityRecorder(SMActivityConfiguration activityConfig)
    : activityConfig_(std::move(activityConfig)), isCountDownInProgress_(true) {
    state_ = kActivityStateWaitingOnGps;
    realTimeContext_ = std::make_shared<SMRealTimeContext>(activityConfig_);
    realTimeActivityStats_ = std::make_shared<SMRealTimeActivityStats>(realTimeContext_);
    audioFeedback_ =
        std::make_unique<SMActivityAudioFeedback>(realTimeContext_, realTimeActivityStats_);
    setbuttonState();
    auto& notifications = *platform::env().notifications;
    // Each observer calls a member handler that takes no arguments; the context-save observer
    // needs the notification itself, so it gets its own lambda.
    auto observe = [&](const char* name, void (SMActivityRecorder::*handler)()) {
        observers_.push_back(notifications.addObserver(
            name, [this, handler](const platform::Notification&) { (this->*handler)(); }));
    };
    observe(kLocationChangedNotification, &SMActivityRecorder::locationChanged);
    observe(kActivityStatsUpdateNotification, &SMActivityRecorder::statsChanged);
    observe(kWorkoutCompleteNotification, &SMActivityRecorder::workoutComplete);
    observe(kMinimumBatteryLevelReachedNotification,
            &SMActivityRecorder::minimumBatteryLevelReached);
    observe(kIncompleteActivityStartedNotification, &SMActivityRecorder::incompleteActivityStarted);
    observers_.push_back(notifications.addObserver(
        data::kObjectContextDidSaveNotification,
        [this](const platform::Notification& note) { contextSaved(note); }));
}

// Timers are invalidated so the run loop stops firing them. autoPauseObserver_ is null unless the
// recorder came from initWithActivityConfig.
SMActivityRecorder::~SMActivityRecorder() {
    killTimers();
    if (autoPauseObserver_) autoPauseObserver_->killTimer();
}

// Also resets the pointer, so a later check such as !timer_ sees no timer.
void SMActivityRecorder::invalidate(std::shared_ptr<platform::Timer>& timer) {
    if (timer) timer->invalidate();
    timer.reset();
}

void SMActivityRecorder::killTimers() {
    invalidate(timer_);
    invalidate(countDownTimer_);
}

// --- buttons ---

void SMActivityRecorder::startStopButtonPressed() {
    // Recording or paused goes to a soft stop, which keeps the activity. Every other state goes to
    // start(), which acts only on empty or paused, so in waiting, complete or soft stop the press
    // does nothing.
    if (state_ == kActivityStateRecording || state_ == kActivityStatePaused) {
        softStop();
    } else {
        start();
    }
}

void SMActivityRecorder::pauseResumeButtonPressed() {
    // The end date is flushed at once here, unlike the coalesced writes of timer ticks.
    storeEndDate(true);
    if (state_ == kActivityStateRecording) {
        pause();
    } else if (state_ == kActivityStatePaused) {
        start();
    }
}

void SMActivityRecorder::saveActivityPressed() {
    hardStop();
    SMRateMe::sharedInstance().addEventToUserDefault();
}

void SMActivityRecorder::discardActivityPressed() {
    discard();
}

bool SMActivityRecorder::cameraButtonPressed(const std::string& image) {
    // A photo needs a recording activity. It is tied to the first of the samples returned for the
    // current segment; with no samples or a failed store, nothing is saved.
    if (state_ != kActivityStateRecording || !currentActivity_) return false;
    const auto samples = activityDAO_.getOrderGPSDataForTimedSegment(currentTimedSegment_, false);
    if (samples.empty()) return false;
    std::string error;
    if (!activityDAO_.createSMPhotoWithActivity(currentActivity_, samples.front(), image, &error)) {
        platform::log("camera: the picture was not stored: " + error);
        return false;
    }
    activityDAO_.saveUpdates();
    return true;
}

// --- transitions ---

void SMActivityRecorder::start() {
    // The state stays empty for the whole count-down, so pressing start again lands here and
    // restarts it.
    if (state_ == kActivityStateEmpty) {
        const bool countDownOn =
            voice::preferenceIsOn(voice::currentProfilePreference(SMDefaults::kCountdowntimerOn));
        if (!countDownOn) {
            startActivity();
            return;
        }
        // Starting at -1 makes the first tick reach 0. For a total T, the first tick posts T
        // remaining and the activity starts on tick T+1.
        countDownTimeElapsed_ = -1;
        totalCountDownInterval_ =
            static_cast<int>(voice::preferenceNumber(voice::currentProfilePreference(
                                                         SMDefaults::kCountdowntimerSeconds))
                                 .value_or(kDefaultCountDownSetting)) +
            kCountDownSettingOffset;
        // Drops a running count-down so that a restart never leaves two timers ticking.
        invalidate(countDownTimer_);
        setCountDownInProgress(true);
        buttonState_.startButtonTitleChangedToRestart = true;
        post(kButtonStatsUpdateNotification);
        std::weak_ptr<SMActivityRecorder> weakSelf = weak_from_this();
        countDownTimer_ = platform::env().runLoop->scheduleTimer(
            kCountDownTickInterval, true, [weakSelf](platform::Timer&) {
                if (auto self = weakSelf.lock()) self->countDownTimerCall();
            });
    } else if (state_ == kActivityStatePaused) {
        // A paused activity whose alert took it away stays stored for recovery instead.
        if (!currentActivity_) return;
        // Resuming opens a new timed segment at the current time, so the paused gap belongs to no
        // segment; its first sample is the current location.
        autoPauseObserver_->startAutoPauseTimer();
        setCountDownInProgress(false);
        currentActivity_->setState(kActivityStateRecording);
        currentTimedSegment_ = openTimedSegment(now());
        const auto location = gpsCurrentLocation();
        realTimeContext_->updateWithTimedSegment(currentTimedSegment_, location);
        activityDAO_.addGPSDataToActivity(currentActivity_, currentTimedSegment_, location, 0);
        activityDAO_.saveUpdates();
        SMGPSLocationManager::shared()->startGPSRecordingWithActivity(currentActivity_,
                                                                      currentTimedSegment_);
        // A recovered activity resumes without a tick of its own; without one its statistics
        // would move only when a fix comes.
        if (!timer_) scheduleStatisticsTimer();
        // The state changes only after the segment and sample are stored and GPS recording has
        // started.
        state_ = kActivityStateRecording;
        setbuttonState();
    }
}

// Uses currentActivity_, so callers must set the activity before opening a segment.
std::shared_ptr<SMTimedSegment> SMActivityRecorder::openTimedSegment(platform::Date startTime) {
    auto segment = activityDAO_.addTimedSegmentWithStartTime(startTime, currentActivity_);
    segment->setState(kActivityStateRecording);
    return segment;
}

void SMActivityRecorder::countDownTimerCall() {
    // Ticks use the coalesced write, so the defaults are not flushed every second.
    storeEndDate(false);
    ++countDownTimeElapsed_;
    if (countDownTimeElapsed_ >= totalCountDownInterval_) {
        invalidate(countDownTimer_);
        startActivity();
        return;
    }
    const int remaining = totalCountDownInterval_ - countDownTimeElapsed_;
    post(kCountDownTimerNotification, remaining);
    auto player = SMSoundPlayer::getSharedSoundPlayer();
    // Example: 45 remaining is spoken (a multiple of 5, not above 60); 43 and 65 are not; 18 is
    // spoken because it is at most 20.
    if (remaining <= kSpokenEverySecondUpTo ||
        (remaining % kSpokenStep == 0 && remaining <= kSpokenStepUpTo)) {
        player->sayStat(voice::kCountdown, remaining, kCountDownUnit, 0);
    }
    // Called on every tick, whether or not sayStat queued a number.
    player->playFile();
}

void SMActivityRecorder::startActivity() {
    setCountDownInProgress(false);
    buttonState_.startButtonTitleChangedToRestart = false;
    post(kButtonStatsUpdateNotification);
    post(kCountDownTimerEndedNotification);

    // The timer is scheduled before the activity exists; timerNotify ignores ticks until state_
    // becomes recording at the end of this method.
    scheduleStatisticsTimer();
    realTimeActivityStats_->resetStats();
    splits_ = SMActivitySplits();

    const platform::Date startTime = now();
    currentActivity_ =
        activityDAO_.addActivityWithStartTime(startTime, activityConfig_.activityTypeInContext());
    autoPauseObserver_->setCurrentActivity(currentActivity_);
    autoPauseObserver_->startAutoPauseTimer();
    // With a profile, sharing is on only when its auto-sharing preference exists and is on;
    // without a profile, the share flag is left as it was.
    if (auto profile = currentActivity_->parentProfile()) {
        auto sharing = profile->getPreferenceWithName(SMDefaults::kAutoSharingOn);
        currentActivity_->setShare(sharing && voice::preferenceIsOn(sharing->value()));
    }
    // The label uses the activity's created time, or the start time when that is missing.
    currentActivity_->setLabel(platform::date_format::mediumDateShortTime(
        currentActivity_->createdTime().value_or(startTime), platform::env().locale));
    currentActivity_->setState(kActivityStateRecording);
    currentActivity_->setWorkout(activityConfig_.workoutInContext());

    // The first segment starts at the same instant as the activity, and it must exist before the
    // first sample is added to it.
    currentTimedSegment_ = openTimedSegment(startTime);
    const auto location = gpsCurrentLocation();
    activityDAO_.addGPSDataToActivity(currentActivity_, currentTimedSegment_, location, 0);
    activityDAO_.saveUpdates();
    // The context is loaded only after the first sample has been saved.
    realTimeContext_->loadWithActivity(currentActivity_, currentTimedSegment_, location);
    SMGPSLocationManager::shared()->startGPSRecordingWithActivity(currentActivity_,
                                                                  currentTimedSegment_);
    activityConfig_.saveAsRecent();
    state_ = kActivityStateRecording;
    setbuttonState();
}

void SMActivityRecorder::scheduleStatisticsTimer() {
    // Replaces any earlier statistics timer instead of adding a second one.
    invalidate(timer_);
    std::weak_ptr<SMActivityRecorder> weakSelf = weak_from_this();
    timer_ = platform::env().runLoop->scheduleTimer(kStatisticsTickInterval, true,
                                                    [weakSelf](platform::Timer&) {
                                                        if (auto self = weakSelf.lock())
                                                            self->timerNotify();
                                                    });
}

void SMActivityRecorder::timerNotify() {
    // Ticks in any other state are ignored, including those left over after a pause.
    if (state_ != kActivityStateRecording) return;
    storeEndDate(false);
    realTimeActivityStats_->triggerRecalculationOfStats();
}

// Only a recording activity is paused: GPS stops and the segment is closed as complete at the
// current time. From any other state only the buttons are refreshed.
void SMActivityRecorder::pause() {
    if (state_ == kActivityStateRecording) {
        state_ = kActivityStatePaused;
        SMGPSLocationManager::shared()->stopGPSRecording();
        if (currentActivity_) currentActivity_->setState(kActivityStatePaused);
        if (currentTimedSegment_) {
            currentTimedSegment_->setState(kActivityStateComplete);
            currentTimedSegment_->setEndTime(now());
        }
        activityDAO_.saveUpdates();
    }
    setbuttonState();
}

// From recording, the segment is closed but the activity's stored state stays recording. From
// paused, nothing is stored. The previous state is kept for resumeAfterSoftStop.
void SMActivityRecorder::softStop() {
    if (state_ == kActivityStateRecording) {
        softStopPreviousState_ = kActivityStateRecording;
        state_ = kActivityStateSoftStop;
        SMGPSLocationManager::shared()->stopGPSRecording();
        if (currentTimedSegment_) {
            currentTimedSegment_->setState(kActivityStateComplete);
            currentTimedSegment_->setEndTime(now());
        }
        activityDAO_.saveUpdates();
    } else if (state_ == kActivityStatePaused) {
        softStopPreviousState_ = kActivityStatePaused;
        state_ = kActivityStateSoftStop;
    }
    setbuttonState();
}

void SMActivityRecorder::resumeAfterSoftStop() {
    // Only recording or paused is restored. The state value changes back, while GPS and the
    // segment stay as the soft stop left them.
    if (softStopPreviousState_ == kActivityStateRecording ||
        softStopPreviousState_ == kActivityStatePaused) {
        state_ = softStopPreviousState_;
    }
    setbuttonState();
}

void SMActivityRecorder::hardStop() {
    isIncompleteActivityStarted_ = false;
    const platform::Date stopTime = now();
    // A soft stop has already closed the segment, so only a stop straight from recording or paused
    // closes it here.
    const bool wasSoftStopped = state_ == kActivityStateSoftStop;
    if (wasSoftStopped || state_ == kActivityStateRecording || state_ == kActivityStatePaused) {
        SMGPSLocationManager::shared()->stopGPSRecording();
        state_ = kActivityStateWaitingOnGps;
        // Without an activity (the low-battery alert took it) the stored one stays paused, so
        // the next start offers it for recovery.
        if (currentActivity_) {
            currentActivity_->setState(kActivityStateComplete);
            currentActivity_->setEndTime(stopTime);
            if (!wasSoftStopped && currentTimedSegment_) {
                currentTimedSegment_->setState(kActivityStateComplete);
                currentTimedSegment_->setEndTime(stopTime);
            }
            // Every saved activity has a route of at least two samples.
            if (!wasSoftStopped && currentActivity_->GPSData().size() == 1) {
                // Example: an activity stopped before any fix holds only its start sample and gets
                // a second one at the current location.
                activityDAO_.addGPSDataToActivity(currentActivity_, currentTimedSegment_,
                                                  gpsCurrentLocation(), 0);
            }
        }
        activityDAO_.saveUpdates();
        // Cleared so that later location updates reach the context with no segment.
        currentTimedSegment_.reset();
    }
    // Runs in every state, so the auto-pause timer never outlives a stop.
    autoPauseObserver_->killTimer();
    setbuttonState();
}

void SMActivityRecorder::discard() {
    // Taken before hardStop; the activity is deleted only after hardStop has stored its final
    // state, and clearing currentActivity_ keeps later buttons off it.
    const auto activity = currentActivity_;
    hardStop();
    if (activity) activityDAO_.deleteActivity(activity);
    currentActivity_.reset();
    setbuttonState();
}

// --- notifications ---

void SMActivityRecorder::locationChanged() {
    const auto location = gpsCurrentLocation();
    // The context is updated even when not recording, with a segment that may be null.
    realTimeContext_->updateWithTimedSegment(currentTimedSegment_, location);
    if (state_ == kActivityStateRecording) {
        realTimeActivityStats_->triggerRecalculationOfStats();
    } else {
        realTimeActivityStats_->updateCurrentLocationStats();
    }
    // A fix counts only when its horizontal accuracy is below the required minimum. It moves the
    // recorder out of waiting: to paused while a stored activity is being recovered, otherwise to
    // empty.
    if (location && location->horizontalAccuracy < SMGPSStrength::minGPStrengthRequired() &&
        state_ == kActivityStateWaitingOnGps) {
        state_ = isIncompleteActivityStarted_ ? kActivityStatePaused : kActivityStateEmpty;
        setbuttonState();
    }
}

void SMActivityRecorder::statsChanged() {
    // Summary and splits are updated on every statistics change; saving is throttled below.
    if (state_ != kActivityStateRecording || !currentActivity_) return;
    auto& metrics = realTimeActivityStats_->usersCurrentMetrics();
    updateActivitySummary(*currentActivity_, metrics, *realTimeContext_);
    splits_.recalculateSplits(*realTimeContext_, metrics);
    const double seconds = now().timeIntervalSince1970();
    // Example: after a save at 100.0 s, an update at 100.6 s or 101.0 s does not save, and one at
    // 101.2 s does.
    if (lastStatisticsSave() + kSaveThrottleSeconds < seconds) {
        lastStatisticsSave() = seconds;
        activityDAO_.saveUpdates();
    }
}

void SMActivityRecorder::contextSaved(const platform::Notification& note) {
    // Any save of the context holding the activity leaves none of its summary unwritten (a
    // sample's save on a fix, a pause): the statistics path need not save for another second.
    using Info = std::shared_ptr<const data::ContextDidSaveInfo>;
    // The pointer form of any_cast gives null when the note carries another type, so unrelated
    // notifications are ignored.
    const auto* info = std::any_cast<Info>(&note.object);
    if (info && *info && currentActivity_ &&
        (*info)->context == currentActivity_->managedObjectContext()) {
        lastStatisticsSave() = now().timeIntervalSince1970();
    }
}

void SMActivityRecorder::workoutComplete() {
    hardStop();
    post(kGoToActivityDetailScreenNotification);
}

void SMActivityRecorder::minimumBatteryLevelReached() {
    // The low-battery path acts only while recording: it pauses, tells the others, then shows the
    // alert.
    if (state_ != kActivityStateRecording) return;
    pause();
    post(kMinimumBatteryLevelReachedNotification);
    // The alert holds the recorder weakly as its delegate, so an open alert does not keep the
    // recorder alive.
    lowBatteryAlert_ = std::make_shared<platform::ui::AlertView>(
        platform::localizedString(kLowBatteryAlertTitleKey),
        platform::localizedString(kLowBatteryAlertMessageKey),
        std::vector<std::string>{platform::localizedString(kLowBatteryAlertCancelButtonTitleKey)},
        weak_from_this());
    lowBatteryAlert_->show();
}

void SMActivityRecorder::alertView(platform::ui::AlertView& alert, int clickedButtonAtIndex) {
    // Comments are stored only for that button. In every case currentActivity_ is cleared
    // afterwards, which makes start() from paused return early and hardStop leave the stored
    // activity paused for recovery.
    if (clickedButtonAtIndex == kUserCommentsButtonIndex && currentActivity_) {
        for (const auto& field : alert.textFields()) {
            activityDAO_.addActivityMetaToActivity(currentActivity_, field.text,
                                                   SMActivityDAO::kUserCommentsMetaName);
        }
    }
    currentActivity_.reset();
}

void SMActivityRecorder::incompleteActivityStarted() {
    // The flag is set before the buttons refresh and is cleared again when there is no activity or
    // no segment to continue.
    isIncompleteActivityStarted_ = true;
    setbuttonState();
    if (!currentActivity_) {
        isIncompleteActivityStarted_ = false;
        return;
    }
    auto segments = currentActivity_->timedSegments();
    // stable_sort keeps segments with equal created times in their stored order; the last one is
    // the most recent.
    std::stable_sort(segments.begin(), segments.end(), [](const auto& a, const auto& b) {
        return a->createdTime() < b->createdTime();
    });
    currentActivity_->setState(kActivityStatePaused);
    if (segments.empty()) {
        isIncompleteActivityStarted_ = false;
        return;
    }
    const auto samples = activityDAO_.getOrderGPSDataForActivity(currentActivity_, true);
    currentTimedSegment_ = segments.back();
    currentTimedSegment_->setState(kActivityStateComplete);
    // The recovered segment is closed at the time of the last stored sample, or left without an
    // end time when there are no samples.
    if (!samples.empty()) currentTimedSegment_->setEndTime(samples.back()->createdTime());
    activityDAO_.saveUpdates();
    std::optional<platform::Location> startLocation;
    if (!samples.empty()) startLocation = samples.front()->getCLLocation();
    realTimeContext_->loadWithActivity(currentActivity_, currentTimedSegment_, startLocation);
    realTimeActivityStats_->resetStatsWithIncompleteActivity(currentActivity_);
    // Splits continue after the stored ones instead of starting over.
    splits_.continueAfterStoredSplits(
        activityDAO_.getOrderedSMSplitsWithActivity(currentActivity_, true));
}

void SMActivityRecorder::setbuttonState() {
    DebugCode::debugLogString(std::string("setButtonState: ") + stateName(state_));
    auto& flags = buttonState_;
    // Every state hides the GPS button. Only recording disables the idle timer, so the screen is
    // kept on only while recording.
    auto set = [&](bool idleTimerDisabled, bool start, bool pause, bool camera, bool isStop,
                   bool isResume) {
        platform::ui::Application::shared().setIdleTimerDisabled(idleTimerDisabled);
        flags.gpsButtonVisible = false;
        flags.startButtonEnabled = start;
        flags.pauseButtonEnabled = pause;
        flags.cameraButtonEnabled = camera;
        flags.startButtonIsStop = isStop;
        flags.pauseButtonIsResume = isResume;
    };
    switch (state_) {
        case kActivityStateWaitingOnGps:
            set(false, false, false, false, false, false);
            // Leaving the count-down through waiting also drops the restart title.
            flags.startButtonTitleChangedToRestart = false;
            break;
        case kActivityStateEmpty:
        case kActivityStateComplete:
            set(false, true, false, false, false, false);
            break;
        case kActivityStateRecording:
            set(true, true, true, true, true, false);
            break;
        case kActivityStatePaused:
            set(false, true, true, false, true, true);
            break;
        case kActivityStateSoftStop:
            set(false, false, false, false, flags.startButtonIsStop, flags.pauseButtonIsResume);
            break;
        // Unknown states keep their flags, but the context still gets the state and the update is
        // still posted.
        default:
            break;
    }
    realTimeContext_->updateActivityState(state_);
    post(kButtonStatsUpdateNotification);
}

void SMActivityRecorder::setCountDownInProgress(bool inProgress) {
    // Stored in the defaults and synchronized at once, not only kept in memory.
    isCountDownInProgress_ = inProgress;
    auto& defaults = *platform::env().defaults;
    defaults.setBool(kCountDownInProgress, inProgress);
    defaults.synchronize();
}

// Button presses pass true to flush at once; timer ticks pass false, and those writes are
// coalesced.
void SMActivityRecorder::storeEndDate(bool flushAtOnce) {
    auto& defaults = *platform::env().defaults;
    defaults.setDate(SMGeneralRealTimeMetrics::kEndDateKey, now());
    if (flushAtOnce) {
        defaults.synchronize();
    } else {
        defaults.synchronizeCoalesced();
    }
}

// --- recovery ---

void SMActivityRecorder::cleanUpRecordings() {
    // Across all profiles, the first activity that is neither complete nor manual is announced for
    // recovery. Every incomplete one after it, manual or not, is marked complete; manual ones met
    // before it stay as they are. One save and sync at the end stores all of these changes.
    SMActivityDAO activityDAO;
    bool found = false;
    for (const auto& profile : SMProfileDAO().getProfileListWithError()) {
        for (const auto& activity : activityDAO.getActivitiesListWithProfile(profile, true)) {
            if (activity->state() == kActivityStateComplete) continue;
            if (found) {
                activity->setState(kActivityStateComplete);
            } else if (!activity->manual()) {
                found = true;
                post(kIncompleteActivityFoundNotification, activity);
                platform::log(kIncompleteActivityLog);
            }
        }
    }
    activityDAO.saveUpdatesAndSync();
}
