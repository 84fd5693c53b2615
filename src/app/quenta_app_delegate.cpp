/*
 * Runs the launch sequence and the application's life-cycle reactions over the process-wide
 * environment and the shared defaults. Launching reads the current profile once and starts the
 * data migration on its own thread. It then sets up the audio session from that profile and shows
 * the root screen. After that it starts store merging, the review and rating prompts, and battery
 * monitoring. Resigning active and terminating read the global recorder's state to decide whether
 * GPS keeps running and whether a recording is paused before the store is saved.
 */
#include "app/quenta_app_delegate.h"

#include "app/app_notifications.h"
#include "data/activity_dao.h"
#include "data/core_data_context_merger_updater.h"
#include "data/model_migration_helper.h"
#include "data/profile_dao.h"
#include "data/sm_defaults.h"
#include "platform/battery.h"
#include "platform/environment.h"
#include "platform/log.h"
#include "platform/thread_dictionary.h"
#include "recording/activity_recorder.h"
#include "recording/deep_sleep_preventer.h"
#include "recording/gps_location_manager.h"
#include "sharing/social_sharing.h"
#include "voice/profile_preference.h"

QuentaAppAppDelegate::~QuentaAppAppDelegate() {
    // The migration thread may be null; when there is one, destruction waits for it to end.
    if (migrationThread_) migrationThread_->join();
}

void QuentaAppAppDelegate::applicationDidFinishLaunching() {
    auto& environment = platform::env();
    auto& defaults = *environment.defaults;
    installSocialSharing();
    const auto profile = SMProfileDAO().getCurrentProfileWithError();
    platform::log(profile ? "launch: current profile read" : "launch: no profile yet");

    migrationThread_ = SMModelMigrationHelper::migrateModelIfRequiredInBackground();
    platform::log("launch: data migration started");

    // Without a profile, the music-dipping preference is not looked up and counts as off.
    DeepSleepPreventer::setUpAudioSession(
        profile &&
        voice::preferenceIsOn(voice::currentProfilePreference(SMDefaults::kAudioDipMusic)));
    platform::log("launch: audio session set up");

    platform::ThreadDictionary::setThreadName(kMainThreadName);
    defaults.setBool(SMDefaults::kIsPedoVersionKey, false);
    defaults.synchronize();

    rootVC_ = std::make_unique<SMRootVC>();
    rootVC_->loadView();
    platform::log("launch: first screen shown");

    SMCoreDataContextMergerUpdater::startUpdating();
    platform::log("launch: store merging started");

    // Counted on the main loop: the settings file has one writer at a time.
    reviewMe_ = SMReviewMe::make();
    // The lambda holds its own reference, so the review object is still alive when the loop runs
    // it.
    environment.runLoop->post([review = reviewMe_] { review->appLaunched(); });
    platform::log("launch: launch counted for the review prompt");
    rateMe_ = SMRateMePrompt::make();

    if (environment.battery) environment.battery->setMonitoringEnabled(true);
    batteryWatcher_ = std::make_unique<SMBatteryWatcher>();
    platform::log("launch: battery monitoring on");

    defaults.setBool(SMDefaults::kIsVLVersionKey, true);
    defaults.synchronize();
}

void QuentaAppAppDelegate::applicationDidBecomeActive() {
    platform::env().notifications->post(kDeviceUnlockedNotification);
    SMGPSLocationManager::shared()->startGPSLocationManager();
}

void QuentaAppAppDelegate::applicationWillResignActive() {
    platform::env().notifications->post(kHideStatusBarOverlayNotification);
    const auto recorder = SMActivityRecorder::globalActivityRecorder();
    // No recorder counts as waiting on GPS, which is not recording, so GPS stops.
    const auto state =
        recorder ? recorder->state() : SMActivityRecorder::kActivityStateWaitingOnGps;
    const bool recording = state == SMActivityRecorder::kActivityStateRecording ||
                           state == SMActivityRecorder::kActivityStatePaused;
    if (!recording) SMGPSLocationManager::shared()->stopGPSLocationManager();
    DebugCode::debugLogString(kResignActiveLog);
}

void QuentaAppAppDelegate::applicationWillTerminate() {
    DebugCode::debugLogString(kTerminateLog);
    if (const auto recorder = SMActivityRecorder::globalActivityRecorder()) {
        // Only a running recording is paused; a paused one stays as it is, and timers are stopped
        // in both cases.
        if (recorder->state() == SMActivityRecorder::kActivityStateRecording) recorder->pause();
        recorder->killTimers();
    }
    SMActivityDAO().saveUpdates();
    platform::env().defaults->synchronize();
    platform::log(kTerminateLog);
}

void QuentaAppAppDelegate::applicationDidReceiveMemoryWarning() {
    DebugCode::debugLogString(kMemoryWarningLog);
}
