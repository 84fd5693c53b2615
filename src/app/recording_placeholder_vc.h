#pragma once

#include <memory>

#include "platform/ui/message_view_controller.h"
#include "recording/activity_recorder.h"

// Stands in for the recording screen until it is built: it owns the recorder of an activity the
// last run left unfinished, takes the activity back into it (waiting for a good fix, then
// paused), says so, and offers to save it. Leaving it keeps the activity unfinished, so the next
// start offers it again. Main thread only.
class SMRecordingPlaceholderVC : public platform::ui::MessageViewController {
  public:
    static constexpr const char* kTitleKey = "recording.placeholder.title";
    static constexpr const char* kTextKey = "recording.placeholder.text";
    static constexpr const char* kSaveButtonKey = "recording.placeholder.save";

    explicit SMRecordingPlaceholderVC(SMActivityConfiguration configuration);
    ~SMRecordingPlaceholderVC() override;

    const std::shared_ptr<SMActivityRecorder>& activityRecorder() const { return recorder_; }
    // Saves the recorded activity as finished and leaves the screen.
    void save();

  private:
    std::shared_ptr<SMActivityRecorder> recorder_;
};
