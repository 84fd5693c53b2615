#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <thread>

#include "data/activity.h"
#include "platform/notification_center.h"

namespace cli {

// Tells the user the moment the store refuses a save of the thread that made it, and again once
// that thread's saves reach the file again. Meanwhile the unsaved records stay in the context and
// every later save tries them again. Observes the installed environment's notifications for its
// life.
class SaveWatch {
  public:
    explicit SaveWatch(std::ostream& err);

    // The last save failed; why.
    bool failing() const { return failing_; }
    const std::string& lastFailure() const { return lastFailure_; }

  private:
    std::ostream& err_;
    std::thread::id owner_ = std::this_thread::get_id();
    bool failing_ = false;
    std::string lastFailure_;
    platform::ObserverToken failedObserver_;
    platform::ObserverToken savedObserver_;
};

// The samples of `activity` that the main thread's context holds but the store does not.
std::size_t unsavedSampleCount(const std::shared_ptr<SMActivity>& activity);

}  // namespace cli
