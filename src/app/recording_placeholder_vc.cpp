/*
 * Shows a localised message over a recorder built from the given configuration, with a right-hand
 * save button.
 */
#include "app/recording_placeholder_vc.h"

#include "platform/environment.h"
#include "platform/ui/navigation_controller.h"

SMRecordingPlaceholderVC::SMRecordingPlaceholderVC(SMActivityConfiguration configuration)
    : MessageViewController(platform::localizedString(kTitleKey),
                            platform::localizedString(kTextKey)),
      recorder_(SMActivityRecorder::initWithActivityConfig(std::move(configuration))) {
    setRightButton(
        platform::ui::BarButtonItem{platform::localizedString(kSaveButtonKey), [this] { save(); }});
}

SMRecordingPlaceholderVC::~SMRecordingPlaceholderVC() {
    // The recorder's timers are stopped when the screen goes.
    recorder_->killTimers();
}

void SMRecordingPlaceholderVC::save() {
    const auto state = recorder_->state();
    // Only a recording, paused or soft-stopped activity is saved; in any other state the screen is
    // just popped.
    if (state == SMActivityRecorder::kActivityStateRecording ||
        state == SMActivityRecorder::kActivityStatePaused ||
        state == SMActivityRecorder::kActivityStateSoftStop) {
        recorder_->saveActivityPressed();
    }
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated();
}
