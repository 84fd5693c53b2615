#pragma once

#include <memory>

#include "app/rate_me_prompt.h"
#include "app/review_me.h"
#include "app/root_vc.h"
#include "platform/background_thread.h"
#include "recording/battery_watcher.h"

// The frame of the application: the launch sequence that starts the process-wide services in
// their order and shows the first screen, and the reactions to becoming active, resigning
// active and terminating. Each launch step writes a line to the log, so the order can be read
// there. The data migration runs on a thread of its own, which the delegate waits for when it
// goes; the review prompt's launch count runs on the main loop right after the launch. Main
// thread only.
class QuentaAppAppDelegate {
  public:
    static constexpr const char* kMainThreadName = "MAINTHREAD";
    static constexpr const char* kResignActiveLog = "applicationWillResignActive";
    static constexpr const char* kTerminateLog = "applicationWillTerminate";
    static constexpr const char* kMemoryWarningLog = "APPLICATION RECEIVED MEMORY WARNING!";

    QuentaAppAppDelegate() = default;
    ~QuentaAppAppDelegate();
    QuentaAppAppDelegate(const QuentaAppAppDelegate&) = delete;
    QuentaAppAppDelegate& operator=(const QuentaAppAppDelegate&) = delete;

    void applicationDidFinishLaunching();
    // Position updates on.
    void applicationDidBecomeActive();
    // The overlay goes; position updates stop unless a recording is running or paused.
    void applicationWillResignActive();
    // A recording in progress is paused and stored, so the next start takes it back.
    void applicationWillTerminate();
    void applicationDidReceiveMemoryWarning();

    SMRootVC* rootVC() const { return rootVC_.get(); }
    const std::shared_ptr<platform::BackgroundThread>& migrationThread() const {
        return migrationThread_;
    }
    const std::shared_ptr<SMReviewMe>& reviewMe() const { return reviewMe_; }
    const std::shared_ptr<SMRateMePrompt>& rateMe() const { return rateMe_; }
    SMBatteryWatcher* batteryWatcher() const { return batteryWatcher_.get(); }

  private:
    std::unique_ptr<SMRootVC> rootVC_;
    std::shared_ptr<platform::BackgroundThread> migrationThread_;
    std::shared_ptr<SMReviewMe> reviewMe_;
    std::shared_ptr<SMRateMePrompt> rateMe_;
    std::unique_ptr<SMBatteryWatcher> batteryWatcher_;
};
